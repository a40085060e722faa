#include "exchange/sheetimport/child/sheettransfer.h"

#include "platform/db/valuestream.h"

#include <QDataStream>
#include <QIODevice>
#include <functional>

namespace tiz::sheetimport {

namespace {

constexpr quint32 kSheetMagic = 0x545a5853; // "TZXS"
constexpr qint32 kSheetVersion = 2;
// The answer ends with this mark: bytes cut short by a crash never read as
// a whole answer.
constexpr quint32 kSheetEnd = 0x454e4421;

QDataStream &preparedStream(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    return stream;
}

void writeTable(QDataStream &out, const SheetTable &table)
{
    out << table.columns << quint32(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // A row travels as its filled cells only, as it is held.
        const std::vector<SheetRow::Cell> &cells = table.rows[r].cells();
        out << qint32(r < table.rowNumbers.size() ? table.rowNumbers[r] : 0) << quint32(cells.size());
        for (const auto &[column, value] : cells) {
            out << quint32(column);
            ValueStream::write(out, value);
        }
    }
    out << quint32(table.unreadable.size());
    for (const auto &[at, reason] : table.unreadable)
        out << quint32(at.first) << quint32(at.second) << reason;
}

// A count larger than the bytes left could hold is a damaged answer, never
// an allocation of that size.
bool plausibleCount(const QDataStream &in, quint32 count)
{
    return in.status() == QDataStream::Ok && qint64(count) <= in.device()->bytesAvailable();
}

bool readTable(QDataStream &in, SheetTable &table)
{
    quint32 rowCount = 0;
    in >> table.columns >> rowCount;
    if (!plausibleCount(in, rowCount))
        return false;
    table.rows.reserve(rowCount);
    table.rowNumbers.reserve(rowCount);
    for (quint32 r = 0; r < rowCount; ++r) {
        qint32 rowNumber = 0;
        quint32 valueCount = 0;
        in >> rowNumber >> valueCount;
        if (!plausibleCount(in, valueCount))
            return false;
        SheetRow row;
        quint32 lastColumn = 0;
        for (quint32 c = 0; c < valueCount; ++c) {
            quint32 column = 0;
            Value value;
            in >> column;
            // Cells come by column ascending, each once.
            if ((c > 0 && column <= lastColumn) || !ValueStream::read(in, &value))
                return false;
            lastColumn = column;
            row.set(column, std::move(value));
        }
        table.addRow(std::move(row), rowNumber);
    }
    quint32 unreadableCount = 0;
    in >> unreadableCount;
    if (!plausibleCount(in, unreadableCount))
        return false;
    for (quint32 i = 0; i < unreadableCount; ++i) {
        quint32 row = 0;
        quint32 column = 0;
        QString reason;
        in >> row >> column >> reason;
        table.unreadable[{ row, column }] = reason;
    }
    return in.status() == QDataStream::Ok;
}

QByteArray sheetAnswer(bool succeeded, const std::function<void(QDataStream &)> &body)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    preparedStream(out) << kSheetMagic << kSheetVersion << succeeded;
    body(out);
    out << kSheetEnd;
    return bytes;
}

}  // namespace

QByteArray SheetTransfer::failure(const QString &reason)
{
    return sheetAnswer(false, [&](QDataStream &out) { out << reason; });
}

QByteArray SheetTransfer::workbook(const std::vector<Sheet> &sheets)
{
    return sheetAnswer(true, [&](QDataStream &out) {
        out << quint32(sheets.size());
        for (const Sheet &sheet : sheets) {
            out << sheet.name << sheet.read;
            if (sheet.read)
                writeTable(out, sheet.table);
            else
                out << sheet.error;
        }
    });
}

std::optional<SheetTransfer::Answer> SheetTransfer::read(const QByteArray &bytes)
{
    QDataStream in(bytes);
    quint32 magic = 0;
    qint32 version = 0;
    Answer answer;
    preparedStream(in) >> magic >> version >> answer.succeeded;
    if (in.status() != QDataStream::Ok || magic != kSheetMagic || version != kSheetVersion)
        return std::nullopt;
    if (!answer.succeeded) {
        in >> answer.reason;
    } else {
        quint32 sheetCount = 0;
        in >> sheetCount;
        if (!plausibleCount(in, sheetCount))
            return std::nullopt;
        answer.sheets.resize(sheetCount);
        for (Sheet &sheet : answer.sheets) {
            in >> sheet.name >> sheet.read;
            if (sheet.read ? !readTable(in, sheet.table) : (in >> sheet.error).status() != QDataStream::Ok)
                return std::nullopt;
        }
    }
    quint32 end = 0;
    in >> end;
    if (in.status() != QDataStream::Ok || end != kSheetEnd || !in.atEnd())
        return std::nullopt;
    return answer;
}

}  // namespace tiz::sheetimport
