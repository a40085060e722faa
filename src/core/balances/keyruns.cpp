/*
 * Splits a table's rows into runs of at most m_size ascending keys, one run per next(). Each run
 * is bounded below by the previous run's end and above by its own last key. within() turns those
 * bounds into a WHERE condition and its bound values, used by next() and its callers.
 */
#include "core/balances/keyruns.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::core {

KeyRuns::KeyRuns(db::Connection &connection, const char *table, const char *key, int size)
    : m_connection(connection), m_table(QLatin1String(table)), m_key(QLatin1String(key)), m_size(size < 1 ? 1 : size)
{
}

bool KeyRuns::next()
{
    // The previous end becomes the lower bound; the first call sets none.
    if (m_started)
        m_after = m_end;
    m_started = true;
    // Cleared before the query is built, so within() bounds it only from below.
    m_end.reset();
    QList<Value> values;
    // Finds the size-th key above the bound, e.g. size 2000 uses OFFSET 1999. When fewer keys are
    // left there is no row, m_end stays empty, and the run takes all the rest.
    const QString sql = QStringLiteral("SELECT r.%1 FROM %2 r WHERE %3 ORDER BY r.%1 LIMIT 1 OFFSET %4")
                            .arg(m_key, m_table, within(QStringLiteral("r"), values))
                            .arg(m_size - 1);
    db::Statement row = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec(values))
        return false;
    if (row.next())
        m_end = row.value(0).toInteger();
    if (row.failed())
        return false;
    ++m_taken;
    return true;
}

QString KeyRuns::within(const QString &alias, QList<Value> &values) const
{
    // '1 = 1' keeps the condition valid when no bound is set, as on a first run with no end.
    QStringList bounds { QStringLiteral("1 = 1") };
    const QString key = alias + QLatin1Char('.') + m_key;
    if (m_after) {
        bounds << key + QStringLiteral(" > ?");
        values << Value(static_cast<long long>(*m_after));
    }
    if (m_end) {
        bounds << key + QStringLiteral(" <= ?");
        values << Value(static_cast<long long>(*m_end));
    }
    return bounds.join(QStringLiteral(" AND "));
}

}  // namespace tiz::core
