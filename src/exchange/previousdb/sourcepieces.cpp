/*
 * Reads a source table in pieces bounded by a row count and by a byte bound, walking its key
 * column upward. Each piece takes two queries: first the keys and the sizes of the long columns,
 * measured inside the database, to choose how many rows fit; then the full rows up to the last key
 * chosen, measured again as they arrive. m_after holds the key after which the next piece starts
 * and m_done ends the walk. Both queries go through the optional runner, which can stop the read,
 * and one byte bound is shared by every reader.
 */
#include "exchange/previousdb/sourcepieces.h"

#include "exchange/previousdb/sourcefailure.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"

#include <QStringList>
#include <atomic>

namespace tiz::previousdb {

namespace sourcepieces_detail {

// One bound for every SourcePieces in the program, set to kPieceBytes at first use; setPieceBytes
// changes it for readers already running too.
std::atomic<qint64> &pieceBound()
{
    static std::atomic<qint64> bytes { SourcePieces::kPieceBytes };
    return bytes;
}

constexpr qint64 kMegabyte = 1024 * 1024;

// What a long value takes, asked of the database without reading it to the
// program: its length in bytes, counted two bytes each as a text is held
// (a text holds no more characters than its bytes, whatever they are). On
// the server a text's length is read from its header; in a file, from the
// row's record (tiz_value_bytes), a number's by its text.
QString sizeSql(const db::Connection &source, const QString &table, const QString &column)
{
    if (source.engine() == db::Engine::Postgres)
        return QStringLiteral("2 * COALESCE(octet_length(CAST(%1 AS text)), 0)").arg(column);
    // Table and column names go in as quoted literals for tiz_value_bytes, and as a column for
    // length(), which answers when tiz_value_bytes gives null.
    return QStringLiteral("2 * COALESCE(tiz_value_bytes(%1, %2, rowid), length(%3), 0)")
        .arg(source.dialect().literal(Value(table)), source.dialect().literal(Value(column)), column);
}

} // namespace sourcepieces_detail

using sourcepieces_detail::kMegabyte;

SourcePieces::SourcePieces(db::Connection &source, Read read) : m_source(source), m_read(std::move(read)) {}

qint64 SourcePieces::pieceBytes()
{
    return sourcepieces_detail::pieceBound();
}

void SourcePieces::setPieceBytes(qint64 bytes)
{
    sourcepieces_detail::pieceBound() = bytes;
}

// Text counts two bytes per character as QString holds it, bytes their length, and any other value
// the size of a Value.
qint64 SourcePieces::bytesOf(const Value &value)
{
    if (value.isText())
        return qint64(value.toText().size()) * qint64(sizeof(QChar));
    if (value.isBytes())
        return value.toBytes().size();
    return qint64(sizeof(Value));
}

QString SourcePieces::refusal(long long key, const QString &what, qint64 bytes) const
{
    // Sizes are rounded up to whole megabytes: 1,048,577 bytes reads as 2 MB, while the bound is
    // rounded down.
    return QStringLiteral("the row of the key %1 holds %2 MB%3, more than the %4 MB the import reads at once (%5 "
                          "rows were read before it).")
        .arg(key)
        .arg((bytes + kMegabyte - 1) / kMegabyte)
        .arg(what.isEmpty() ? QString() : QStringLiteral(" in ") + what)
        .arg(pieceBytes() / kMegabyte)
        .arg(m_rowsRead);
}

bool SourcePieces::runs(const std::function<void()> &statement, QString *error)
{
    // Without a runner the statement runs directly and cannot be stopped.
    if (!m_run) {
        statement();
        return true;
    }
    if (m_run(statement))
        return true;
    // A runner answering false is a stop, told apart from failures by m_stopped.
    m_stopped = true;
    *error = QStringLiteral("the import was stopped");
    return false;
}

bool SourcePieces::nextKeys(std::optional<long long> *last, QString *error)
{
    bool read = false;
    // The error may be set either by the stop or by sizesOfNext itself, which then leaves read
    // false.
    if (!runs([&] { read = sizesOfNext(last, error); }, error))
        return false;
    return read;
}

bool SourcePieces::sizesOfNext(std::optional<long long> *last, QString *error)
{
    QStringList sizes { m_read.key };
    for (const LongColumn &column : m_read.longColumns)
        sizes << sourcepieces_detail::sizeSql(m_source, m_read.table, column.column);
    // The first piece takes every non-null key; later ones start after m_after, so no row is read
    // twice.
    const QString sql = m_source.dialect().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                                     .arg(sizes.join(QStringLiteral(", ")), m_read.table,
                                                         m_after ? m_read.key + QStringLiteral(" > ?")
                                                                 : m_read.key + QStringLiteral(" IS NOT NULL"),
                                                         m_read.key),
                                                 kRowsPerPiece);
    db::Statement query = m_source.prepare(sql, db::Connection::StatementUse::Repeated);
    QList<Value> after;
    if (m_after)
        after << Value(*m_after);
    if (!query.isValid() || !query.exec(after)) {
        *error = SourceFailure::reason(m_source);
        return false;
    }
    // Each row's values as they are held, beside what holds them.
    const qint64 rowOverhead = qint64(sizeof(std::vector<Value>)) + qint64(sizeof(Value)) * (1 + sizes.size());
    const qint64 bound = pieceBytes();
    qint64 bytes = 0;
    int rows = 0;
    bool split = false;
    // With a bound of 10 MB and rows of 4 MB, two rows make 8 MB and the third would make 12, so
    // the piece ends at the second key and the third starts the next piece.
    while (query.next()) {
        const long long key = query.value(0).toInteger();
        qint64 rowBytes = rowOverhead;
        for (int c = 0; c < m_read.longColumns.size(); ++c) {
            const qint64 valueBytes = query.value(c + 1).toInteger();
            // A single value over the bound could never fit any piece, so the read is refused
            // naming its column rather than looping on it.
            if (valueBytes > bound) {
                *error = refusal(key, m_read.longColumns[c].name, valueBytes);
                return false;
            }
            rowBytes += valueBytes;
        }
        if (rowBytes > bound) {
            *error = refusal(key, QString(), rowBytes);
            return false;
        }
        // The first row never splits here, since a row over the bound was refused above; a split
        // therefore leaves at least one row in the piece.
        if (bytes + rowBytes > bound) {
            split = true;
            break;
        }
        bytes += rowBytes;
        *last = key;
        ++rows;
    }
    // After a break the query stands mid-result, so failed() is only asked when it ran to its end.
    if (!split && query.failed()) {
        *error = SourceFailure::reason(m_source);
        return false;
    }
    // Fewer rows than a piece holds, none left out: this is the last piece.
    m_done = !split && rows < kRowsPerPiece;
    return true;
}

bool SourcePieces::readRows(long long last, std::vector<std::vector<Value>> *rows, QString *error)
{
    // The bound values of the read come first, then the lower and upper key, matching the order of
    // their placeholders in the SQL text.
    QList<Value> values = m_read.values;
    QString range = m_read.key + QStringLiteral(" <= ?");
    if (m_after) {
        range = QStringLiteral("%1 > ? AND %2").arg(m_read.key, range);
        values << Value(*m_after);
    }
    values << Value(last);
    db::Statement query = m_source.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                               .arg(m_read.columns, m_read.table, range, m_read.key),
        db::Connection::StatementUse::Repeated);
    if (!query.isValid() || !query.exec(values)) {
        *error = SourceFailure::reason(m_source);
        return false;
    }
    // The values are held to the bound as they are read too: a row changed
    // by another program since its size was asked is refused all the same.
    qint64 bytes = 0;
    while (query.next()) {
        rows->emplace_back();
        query.readRow(rows->back());
        qint64 rowBytes = 0;
        for (const Value &value : rows->back())
            rowBytes += bytesOf(value);
        bytes += rowBytes;
        // The whole piece is held to the bound, but the refusal reports the last row's own size
        // and its first column as the key.
        if (bytes > pieceBytes()) {
            const long long key = rows->back().front().toInteger();
            rows->clear();
            *error = refusal(key, QString(), rowBytes);
            return false;
        }
    }
    if (query.failed()) {
        rows->clear();
        *error = SourceFailure::reason(m_source);
        return false;
    }
    return true;
}

bool SourcePieces::next(std::vector<std::vector<Value>> *rows, QString *error)
{
    rows->clear();
    // Once done, every further call gives an empty piece and true.
    if (m_done)
        return true;
    std::optional<long long> last;
    if (!nextKeys(&last, error))
        return false;
    // No key in range means the table is exhausted.
    if (!last) {
        m_done = true;
        return true;
    }
    bool read = false;
    if (!runs([&] { read = readRows(*last, rows, error); }, error)) {
        rows->clear();
        return false;
    }
    if (!read)
        return false;
    m_rowsRead += qint64(rows->size());
    m_after = *last;
    // Rows deleted since their keys were read can leave an empty piece; that ends the walk too.
    if (rows->empty())
        m_done = true;
    return true;
}

} // namespace tiz::previousdb
