#include "exchange/previousdb/sourcepieces.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"

namespace tiz::previousdb {

SourcePieces::SourcePieces(db::Connection &source, const QString &select, const QString &key, QList<Value> values)
    : m_source(source),
      m_firstSql(source.dialect().limit(QStringLiteral("%1 ORDER BY %2").arg(select, key), kRowsPerPiece)),
      m_sql(source.dialect().limit(QStringLiteral("%1 WHERE %2 > ? ORDER BY %2").arg(select, key), kRowsPerPiece)),
      m_values(std::move(values))
{
}

qint64 SourcePieces::bytesOf(const Value &value)
{
    if (value.isText())
        return qint64(value.toText().size()) * qint64(sizeof(QChar));
    if (value.isBytes())
        return value.toBytes().size();
    return qint64(sizeof(Value));
}

bool SourcePieces::next(std::vector<std::vector<Value>> *rows, QString *error)
{
    rows->clear();
    if (m_done)
        return true;
    auto failed = [&] {
        const ProviderErrors &errors = m_source.errors();
        *error = errors.isEmpty() ? QStringLiteral("The previous database could not be read.")
                                  : errors.first().description;
        return false;
    };
    // The first piece starts at the lowest key, whatever its type allows.
    QList<Value> values = m_values;
    if (m_after)
        values << Value(*m_after);
    db::Statement query = m_source.prepare(m_after ? m_sql : m_firstSql, db::Connection::StatementUse::Repeated);
    if (!query.isValid() || !query.exec(values))
        return failed();
    qint64 bytes = 0;
    while (query.next()) {
        rows->emplace_back();
        query.readRow(rows->back());
        for (const Value &value : rows->back())
            bytes += bytesOf(value);
        if (bytes > kPieceBytes) {
            rows->clear();
            *error = QStringLiteral("%1 rows after the key %2 hold more than the %3 MB the import reads at once.")
                         .arg(kRowsPerPiece)
                         .arg(m_after ? *m_after : 0)
                         .arg(kPieceBytes / (1024 * 1024));
            return false;
        }
    }
    if (query.failed())
        return failed();
    if (rows->empty()) {
        m_done = true;
        return true;
    }
    m_after = rows->back().front().toInteger();
    m_done = int(rows->size()) < kRowsPerPiece;
    return true;
}

} // namespace tiz::previousdb
