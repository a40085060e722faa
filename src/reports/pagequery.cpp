#include "reports/pagequery.h"

#include "platform/db/connection.h"
#include "platform/db/providererror.h"

namespace tiz::reports {

PageQuery::PageQuery(db::Connection &connection, const QString &sql) : m_connection(connection), m_sql(sql) {}

bool PageQuery::exec(const QList<Value> &values)
{
    if (!m_prepared) {
        m_statement = m_connection.prepare(m_sql);
        m_prepared = true;
    }
    return m_statement.isValid() && m_statement.exec(values);
}

bool PageQuery::first(const QList<Value> &values, bool &found)
{
    found = false;
    if (!exec(values))
        return false;
    found = m_statement.next();
    return !m_statement.failed();
}

QString PageQuery::errorText() const
{
    const QString reasons = errorDescriptions(m_connection.errors());
    return reasons.isEmpty() ? QStringLiteral("The query failed: ") + m_sql : reasons;
}

}  // namespace tiz::reports
