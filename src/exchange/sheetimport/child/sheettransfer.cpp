/*
 * Writes and reads the answer the reading program gives for a workbook: a header with a mark, a
 * version and whether the reading succeeded, then either the failure's reason or every sheet with
 * its columns, rows of filled cells and unreadable-cell notes, then an end mark. Both directions
 * pass texts through the shared text writer and reader and charge a SheetFootprint against a
 * bound, so the writer refuses a workbook that the reader, given the same bound, would refuse too.
 * The reader weighs each count against the bytes left and the footprint before it reserves
 * anything, serves the caller's events through ReadingPace, and empties its answer on any refusal.
 */
#include "exchange/sheetimport/child/sheettransfer.h"

#include "exchange/sheetimport/child/sharedtextreader.h"
#include "exchange/sheetimport/child/sharedtextwriter.h"
#include "exchange/sheetimport/child/sheetfootprint.h"

#include <QDataStream>
#include <QIODevice>
#include <functional>

namespace tiz::sheetimport {

namespace {

constexpr quint32 kSheetMagic = 0x545a5853; // "TZXS"
// An answer with any other version is returned before any sheet or reason is read from it.
constexpr qint32 kSheetVersion = 3;
// The answer ends with this mark: bytes cut short by a crash never read as
// a whole answer.
constexpr quint32 kSheetEnd = 0x454e4421;
// The fewest bytes each counted thing takes in an answer: a name or a
// reason (the number of its text), a row (its number and its count of
// cells), a cell (its column and its kind), an unreadable cell (its place and its reason's number), a sheet
// (its name and whether it was read).
constexpr qint64 kLeastNameBytes = 4;
constexpr qint64 kLeastRowBytes = 8;
// With 5 bytes per cell, a row claiming 1,000 cells needs at least 5,000 bytes still in the
// answer, or plausibleCount calls it damaged.
constexpr qint64 kLeastCellBytes = 5;
constexpr qint64 kLeastUnreadableBytes = 12;
constexpr qint64 kLeastSheetBytes = 5;

using Refusal = SheetTransfer::Refusal;

QDataStream &preparedStream(QDataStream &stream)
{
    // Both sides set the same stream format, so the QString, bool and number encodings written by
    // one are the ones the other reads.
    stream.setVersion(QDataStream::Qt_6_0);
    return stream;
}

// Each count is written before the footprint is charged for it, so a refusal leaves a half-written
// stream; sheetAnswer then drops the whole answer. New texts are charged by the shared writer
// itself.
bool writeTable(QDataStream &out, const SheetTable &table, SharedTextWriter &texts, SheetFootprint &footprint)
{
    out << quint32(table.columns.size());
    if (!footprint.takeNames(quint64(table.columns.size())))
        return false;
    for (const QString &column : table.columns)
        if (!texts.write(column))
            return false;
    out << quint32(table.rows.size());
    if (!footprint.takeRows(table.rows.size()))
        return false;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // A row travels as its filled cells only, as it is held.
        const std::vector<SheetRow::Cell> &cells = table.rows[r].cells();
        // A row without a recorded number travels as row 0.
        out << qint32(r < table.rowNumbers.size() ? table.rowNumbers[r] : 0) << quint32(cells.size());
        if (!footprint.takeCells(cells.size()))
            return false;
        for (const auto &[column, value] : cells) {
            out << quint32(column);
            if (!texts.write(value))
                return false;
        }
    }
    out << quint32(table.unreadable.size());
    if (!footprint.takeUnreadable(table.unreadable.size()))
        return false;
    for (const auto &[at, reason] : table.unreadable) {
        out << quint32(at.first) << quint32(at.second);
        if (!texts.write(reason))
            return false;
    }
    return true;
}

// A count larger than the bytes left could hold, each thing taking at least
// `leastBytes`, is a damaged answer, never an allocation of that size.
bool plausibleCount(const QDataStream &in, quint32 count, qint64 leastBytes)
{
    // The product is taken in 64 bits: at most 4,294,967,295 times 12, about 51.5 billion, so it
    // cannot overflow.
    return in.status() == QDataStream::Ok && qint64(count) * leastBytes <= in.device()->bytesAvailable();
}

// Reads a count, weighed against the bytes left and the footprint.
Refusal readCount(QDataStream &in, qint64 leastBytes, const std::function<bool(quint32)> &take, quint32 *count)
{
    in >> *count;
    if (!plausibleCount(in, *count, leastBytes))
        return Refusal::Damaged;
    // The footprint is charged for the whole count before any element is read, so a count that
    // fits the bytes left but not the bound is refused before memory is reserved for it.
    return take(*count) ? Refusal::None : Refusal::PastBound;
}

Refusal refusalOf(SharedTextReader::Result result)
{
    switch (result) {
    case SharedTextReader::Result::Read:
        return Refusal::None;
    case SharedTextReader::Result::PastBound:
        return Refusal::PastBound;
    case SharedTextReader::Result::Damaged:
        break;
    }
    return Refusal::Damaged;
}

// The reading serves the caller's events every so many cells, so that the
// window keeps answering while a large answer is taken in; the caller may
// stop it there.
class ReadingPace
{
public:
    explicit ReadingPace(const std::function<bool()> &serve) : m_serve(serve) {}
    // False once the caller said to stop.
    bool passed(quint64 cells)
    {
        // Each row counts its cells plus one, so empty rows still bring events round: rows of
        // three cells add 4 each, and events are served every 8,192 such rows.
        m_since += cells + 1;
        // Without a serve function the pace never stops a reading.
        if (m_since >= kServeEvery && m_serve) {
            m_since = 0;
            return m_serve();
        }
        return true;
    }

private:
    static constexpr quint64 kServeEvery = 32768;
    // Held by reference: the caller's function must outlive the pace, as it does in
    // SheetTransfer::read.
    const std::function<bool()> &m_serve;
    quint64 m_since = 0;
};

Refusal readColumns(QDataStream &in, SheetTable &table, SharedTextReader &texts, SheetFootprint &footprint)
{
    quint32 count = 0;
    if (const Refusal refusal = readCount(in, kLeastNameBytes, [&](quint32 n) { return footprint.takeNames(n); }, &count);
        refusal != Refusal::None)
        return refusal;
    // Safe to reserve: the count was already weighed against the bytes left and charged to the
    // footprint.
    table.columns.reserve(count);
    for (quint32 c = 0; c < count; ++c) {
        QString name;
        if (const Refusal refusal = refusalOf(texts.read(&name)); refusal != Refusal::None)
            return refusal;
        table.columns << name;
    }
    return Refusal::None;
}

Refusal readRow(QDataStream &in, SheetTable &table, SharedTextReader &texts, SheetFootprint &footprint,
                ReadingPace &pace)
{
    qint32 rowNumber = 0;
    in >> rowNumber;
    // The row number's own read is checked by the stream status test inside readCount that follows
    // it.
    quint32 count = 0;
    if (const Refusal refusal = readCount(in, kLeastCellBytes, [&](quint32 n) { return footprint.takeCells(n); }, &count);
        refusal != Refusal::None)
        return refusal;
    SheetRow row;
    row.reserve(count);
    quint32 lastColumn = 0;
    for (quint32 c = 0; c < count; ++c) {
        quint32 column = 0;
        Value value;
        in >> column;
        // Cells come by column ascending, each once, none blank.
        if (in.status() != QDataStream::Ok || (c > 0 && column <= lastColumn))
            return Refusal::Damaged;
        if (const Refusal refusal = refusalOf(texts.read(&value)); refusal != Refusal::None)
            return refusal;
        if (value.isEmpty())
            return Refusal::Damaged;
        lastColumn = column;
        row.set(column, std::move(value));
    }
    table.addRow(std::move(row), rowNumber);
    // A stop is its own refusal, so the caller can tell the user's stop from a damaged answer.
    return pace.passed(count) ? Refusal::None : Refusal::Stopped;
}

Refusal readTable(QDataStream &in, SheetTable &table, SharedTextReader &texts, SheetFootprint &footprint,
                  ReadingPace &pace)
{
    if (const Refusal refusal = readColumns(in, table, texts, footprint); refusal != Refusal::None)
        return refusal;
    quint32 rowCount = 0;
    if (const Refusal refusal = readCount(in, kLeastRowBytes, [&](quint32 n) { return footprint.takeRows(n); }, &rowCount);
        refusal != Refusal::None)
        return refusal;
    table.rows.reserve(rowCount);
    table.rowNumbers.reserve(rowCount);
    for (quint32 r = 0; r < rowCount; ++r)
        if (const Refusal refusal = readRow(in, table, texts, footprint, pace); refusal != Refusal::None)
            return refusal;
    quint32 unreadableCount = 0;
    if (const Refusal refusal = readCount(in, kLeastUnreadableBytes,
                                          [&](quint32 n) { return footprint.takeUnreadable(n); }, &unreadableCount);
        refusal != Refusal::None)
        return refusal;
    for (quint32 i = 0; i < unreadableCount; ++i) {
        quint32 row = 0;
        quint32 column = 0;
        QString reason;
        in >> row >> column;
        if (const Refusal refusal = refusalOf(texts.read(&reason)); refusal != Refusal::None)
            return refusal;
        // A place that appears twice keeps the last reason; each entry was charged to the
        // footprint all the same.
        table.unreadable[{ row, column }] = reason;
    }
    // The coordinates of the last unreadable note are checked only here, by the stream status.
    return in.status() == QDataStream::Ok ? Refusal::None : Refusal::Damaged;
}

Refusal readSheets(QDataStream &in, std::vector<SheetTransfer::Sheet> &sheets, SheetFootprint &footprint,
                   ReadingPace &pace)
{
    // One text list serves the whole answer: a text first met in one sheet may come back by number
    // in a later sheet, as workbook writes it through one SharedTextWriter for all sheets.
    SharedTextReader texts(in, footprint);
    quint32 sheetCount = 0;
    if (const Refusal refusal = readCount(in, kLeastSheetBytes, [&](quint32 n) { return footprint.takeSheets(n); },
                                          &sheetCount);
        refusal != Refusal::None)
        return refusal;
    // Resized only after the count was weighed and charged, so a damaged count never allocates
    // sheets.
    sheets.resize(sheetCount);
    for (SheetTransfer::Sheet &sheet : sheets) {
        if (const Refusal refusal = refusalOf(texts.read(&sheet.name)); refusal != Refusal::None)
            return refusal;
        in >> sheet.read;
        const Refusal refusal
            = sheet.read ? readTable(in, sheet.table, texts, footprint, pace) : refusalOf(texts.read(&sheet.error));
        if (refusal != Refusal::None)
            return refusal;
    }
    return Refusal::None;
}

QByteArray sheetAnswer(bool succeeded, const std::function<bool(QDataStream &)> &body)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The header is written before the body; a body that returns false discards all of it, so an
    // empty array means the answer was refused.
    preparedStream(out) << kSheetMagic << kSheetVersion << succeeded;
    if (!body(out))
        return {};
    out << kSheetEnd;
    return bytes;
}

}  // namespace

// The reason is written as a plain string, not through the shared texts, and read back the same
// way by read.
QByteArray SheetTransfer::failure(const QString &reason)
{
    return sheetAnswer(false, [&](QDataStream &out) {
        out << reason;
        return true;
    });
}

// Nothing is returned when the footprint passes boundBytes during writing; a written answer always
// holds at least its header, so only a refusal gives an empty array.
std::optional<QByteArray> SheetTransfer::workbook(const std::vector<Sheet> &sheets, qint64 boundBytes)
{
    SheetFootprint footprint(boundBytes);
    QByteArray answer = sheetAnswer(true, [&](QDataStream &out) {
        SharedTextWriter texts(out, footprint);
        out << quint32(sheets.size());
        if (!footprint.takeSheets(sheets.size()))
            return false;
        for (const Sheet &sheet : sheets) {
            if (!texts.write(sheet.name))
                return false;
            out << sheet.read;
            if (!(sheet.read ? writeTable(out, sheet.table, texts, footprint) : texts.write(sheet.error)))
                return false;
        }
        return true;
    });
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

SheetTransfer::Reading SheetTransfer::read(QIODevice &answer, qint64 boundBytes, const std::function<bool()> &serve)
{
    Reading reading;
    QDataStream in(&answer);
    quint32 magic = 0;
    qint32 version = 0;
    preparedStream(in) >> magic >> version >> reading.answer.succeeded;
    // A wrong mark or version, or a header cut short, returns before anything else is read.
    if (in.status() != QDataStream::Ok || magic != kSheetMagic || version != kSheetVersion)
        return reading;
    if (!reading.answer.succeeded) {
        in >> reading.answer.reason;
    } else {
        SheetFootprint footprint(boundBytes);
        ReadingPace pace(serve);
        reading.refusal = readSheets(in, reading.answer.sheets, footprint, pace);
        if (reading.refusal != Refusal::None) {
            // Any refusal drops what was read so far, so a caller never keeps part of a workbook.
            reading.answer = {};
            return reading;
        }
    }
    quint32 end = 0;
    in >> end;
    // The end mark must come last with nothing after it, so an answer cut short by a crash, or
    // with bytes trailing, is damaged even when every count fitted.
    reading.refusal = in.status() != QDataStream::Ok || end != kSheetEnd || !in.atEnd() ? Refusal::Damaged
                                                                                         : Refusal::None;
    if (reading.refusal != Refusal::None)
        reading.answer = {};
    return reading;
}

}  // namespace tiz::sheetimport
