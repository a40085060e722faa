/*
 * Encodes and decodes the reading program's answers as QDataStream bytes: a magic number, a format
 * version and a content kind, then a body and an end mark. The three writers share answer(), which
 * frames whatever body they stream. The two readers share readAnswer(), which checks that frame
 * and passes the body to a reader for that kind. A table body holds the column count, then each
 * column's name, type and size, then the row count and every value row by row, so the reader needs
 * the column count before it can split the rows.
 */
#include "exchange/sibling/transfer/mdbtransfer.h"

#include "platform/db/rows/valuestream.h"

#include <QDataStream>
#include <QIODevice>
#include <functional>

namespace tiz::sibling {

namespace mdbtransfer_detail {

constexpr quint32 kMagic = 0x545a4d42; // "TZMB"
constexpr qint32 kVersion = 1;
// The answer ends with this mark: bytes cut short by a crash never read
// as a whole answer.
constexpr quint32 kEnd = 0x454e4421;

enum class Content : quint8 { Failure = 0, Names = 1, Table = 2 };

// Writer and reader set the same stream version, so strings and lists are encoded the same way on
// both sides.
QDataStream &prepared(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
    return stream;
}

QByteArray answer(Content content, const std::function<void(QDataStream &)> &body)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepared(out) << kMagic << kVersion << static_cast<quint8>(content);
    body(out);
    out << kEnd;
    return bytes;
}

// Reads the header and the body; nothing unless the answer is whole.
std::optional<MdbTransfer::Answer> readAnswer(const QByteArray &bytes, Content expected,
    const std::function<bool(QDataStream &, MdbTransfer::Answer &)> &body)
{
    QDataStream in(bytes);
    quint32 magic = 0;
    qint32 version = 0;
    quint8 content = 0;
    // A wrong magic number or version means the bytes are no answer in this format, and the result
    // is nothing.
    prepared(in) >> magic >> version >> content;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return std::nullopt;
    MdbTransfer::Answer answer;
    // A failure is accepted whatever kind was asked for: succeeded stays false and only reason is
    // filled.
    if (static_cast<Content>(content) == Content::Failure) {
        in >> answer.reason;
    } else if (static_cast<Content>(content) == expected) {
        answer.succeeded = true;
        if (!body(in, answer))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    quint32 end = 0;
    in >> end;
    // Any bytes left after the end mark also reject the answer, so only one exact answer passes.
    if (in.status() != QDataStream::Ok || end != kEnd || !in.atEnd())
        return std::nullopt;
    return answer;
}

} // namespace mdbtransfer_detail

using namespace mdbtransfer_detail;

QByteArray MdbTransfer::failure(const QString &reason)
{
    return answer(Content::Failure, [&](QDataStream &out) { out << reason; });
}

QByteArray MdbTransfer::tableNames(const QStringList &names)
{
    return answer(Content::Names, [&](QDataStream &out) { out << names; });
}

QByteArray MdbTransfer::table(const MdbTableData &data)
{
    return answer(Content::Table, [&](QDataStream &out) {
        // Counts are written as quint32, and types and sizes as qint32, the widths readTable
        // expects.
        out << static_cast<quint32>(data.columns.size());
        for (const SourceColumn &column : data.columns)
            out << column.name << static_cast<qint32>(column.type) << static_cast<qint32>(column.size);
        out << static_cast<quint32>(data.rows.size());
        for (const std::vector<Value> &row : data.rows) {
            // Rows carry no count of their own: each row is written as one value per column.
            for (const Value &value : row)
                ValueStream::write(out, value);
        }
    });
}

std::optional<MdbTransfer::Answer> MdbTransfer::readTableNames(const QByteArray &bytes)
{
    return readAnswer(bytes, Content::Names, [](QDataStream &in, Answer &answer) {
        in >> answer.names;
        return in.status() == QDataStream::Ok;
    });
}

std::optional<MdbTransfer::Answer> MdbTransfer::readTable(const QByteArray &bytes)
{
    return readAnswer(bytes, Content::Table, [](QDataStream &in, Answer &answer) {
        quint32 columnCount = 0;
        in >> columnCount;
        // A count beyond what the bytes could hold is a damaged answer.
        if (in.status() != QDataStream::Ok || columnCount > 4096)
            return false;
        for (quint32 i = 0; i < columnCount; ++i) {
            SourceColumn column;
            qint32 type = 0;
            qint32 size = 0;
            in >> column.name >> type >> size;
            // A type outside the enum's range is rejected, so the cast below always gives a named
            // SourceColumnType.
            if (type < 0 || type > static_cast<qint32>(SourceColumnType::Other))
                return false;
            column.type = static_cast<SourceColumnType>(type);
            column.size = size;
            answer.data.columns.push_back(column);
        }
        quint32 rowCount = 0;
        in >> rowCount;
        if (in.status() != QDataStream::Ok)
            return false;
        for (quint32 r = 0; r < rowCount; ++r) {
            // Each row is read as exactly columnCount values, the way table() wrote it.
            std::vector<Value> row(columnCount);
            for (Value &value : row) {
                if (!ValueStream::read(in, &value))
                    return false;
            }
            answer.data.rows.push_back(std::move(row));
        }
        return in.status() == QDataStream::Ok;
    });
}

} // namespace tiz::sibling
