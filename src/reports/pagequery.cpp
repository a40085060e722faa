/*
 * Wraps a statement that is prepared lazily. It can be stepped row by row, or first() can keep a
 * copy of its first row and columns. value and indexOf then answer from that copy until the next
 * exec.
 */
#include "reports/pagequery.h"

#include "platform/db/connection.h"
#include "platform/db/providererror.h"

namespace tiz::reports {

PageQuery::PageQuery(db::Connection &connection, const QString &sql) : m_connection(connection), m_sql(sql) {}

bool PageQuery::exec(const QList<Value> &values)
{
    // Any earlier kept row is dropped, so value and indexOf go back to the live statement.
    m_kept = false;
    m_keptColumns.clear();
    m_keptRow.clear();
    // The statement is prepared once, on the first exec. A failed prepare is not retried, so every
    // later exec returns false.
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
    // If the step failed, the call reports false and `found` keeps whatever next() set.
    if (m_statement.failed())
        return false;
    m_kept = true;
    if (!found)
        return true;
    for (int i = 0; i < m_statement.columnCount(); ++i)
        m_keptColumns.push_back(m_statement.column(i));
    m_statement.readRow(m_keptRow);
    // Read to its end, the query ends its reading at once.
    while (m_statement.next()) {
    }
    return !m_statement.failed();
}

Value PageQuery::value(int index) const
{
    if (!m_kept)
        return m_statement.value(index);
    // An index outside the kept row gives an empty Value, for example index 5 of a three-column
    // row.
    return index >= 0 && std::size_t(index) < m_keptRow.size() ? m_keptRow[std::size_t(index)] : Value();
}

int PageQuery::indexOf(const QString &column) const
{
    if (!m_kept)
        return m_statement.columnIndex(column);
    // As the statement finds a label: the first of that name.
    for (std::size_t i = 0; i < m_keptColumns.size(); ++i) {
        const QString &label = m_keptColumns[i].name;
        // The length check skips labels of other lengths before the case-insensitive compare, so
        // "invnomer" finds "InvNomer".
        if (label.size() == column.size() && label.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString PageQuery::errorText() const
{
    const QString reasons = errorDescriptions(m_connection.errors());
    // When the connection reports no error, the text names the SQL itself.
    return reasons.isEmpty() ? QStringLiteral("The query failed: ") + m_sql : reasons;
}

}  // namespace tiz::reports
