/*
 * Turns a report's catalogue entry and the wizard rows into SQL with bound values. reportStatement
 * gives each row with a valid field a condition from ReportConditionBuilder and adds its entry to
 * the filter line. It joins the conditions with AND, the group row's last. It selects from
 * source(), which is either the entry's view or the location statement wrapped as a derived table,
 * ordered by the group column and then the sort column. csvStatement picks the shown columns, the
 * group's first, and reuses reportStatement for them. Bound values follow the placeholders' order
 * in the text: the source's values first, then the WHERE's.
 */
#include "reports/wizard/reportquery.h"

#include "db/views/locationstocksql.h"
#include "reports/wizard/reportcondition.h"

namespace tiz::reports {

namespace reportquery_detail {

// Empty conditions are skipped so no dangling AND appears; values are appended in the same order
// as the SQL, keeping each placeholder matched to its value.
void appendCondition(BoundStatement &where, const ReportCondition &condition)
{
    if (condition.isEmpty())
        return;
    if (!where.sql.isEmpty())
        where.sql += QStringLiteral(" AND ");
    where.sql += condition.sql;
    where.values += condition.values;
}

}  // namespace reportquery_detail

ReportQuery::ReportQuery(const db::Dialect &dialect, const ReportEntry &entry, const QList<WizardRow> &rows)
    : m_dialect(dialect), m_entry(entry), m_rows(rows)
{
}

// Only the first row with the group tick decides. If it names no valid field (0 or past the end of
// the fields), there is no grouping, even when a later row also ticks group. Location reports are
// never grouped.
int ReportQuery::groupRow() const
{
    if (m_entry.isLocationReport())
        return -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].group)
            return m_rows[i].field > 0 && m_rows[i].field < m_entry.fields.size() ? i : -1;
    }
    return -1;
}

BoundStatement ReportQuery::locationStatement(int locationKey) const
{
    // Key 0 stands for every location together.
    const QString atLocation = locationKey > 0 ? QStringLiteral("Warehouse = ?") : QString();
    const LocationStockSql stock(m_dialect.engine());
    BoundStatement result;
    result.sql = QStringLiteral(
                     "SELECT Product.*, Users.UserName, %1 AS SumToDayReceiv, %2 AS SumQuantity, %3 AS OnHandL "
                     "FROM Product "
                     "LEFT JOIN (%4) LocReceiv ON Product.ProductKey = LocReceiv.ProductKey "
                     "LEFT JOIN (%5) LocOut ON Product.ProductKey = LocOut.ProductKey "
                     "LEFT JOIN Users ON Product.UserKey = Users.UserKey")
                     .arg(stock.quantity(QStringLiteral("LocReceiv.UnitsReceived")),
                          stock.quantity(QStringLiteral("LocOut.UnitsShipped")),
                          stock.onHand(QStringLiteral("Product"), QStringLiteral("LocReceiv"), QStringLiteral("LocOut")),
                          stock.receivedSums(QStringLiteral("ProductKey"), atLocation),
                          stock.shippedSums(QStringLiteral("ProductKey"), atLocation));
    // The key is bound twice, once for each of the received and shipped sums that were given
    // `atLocation`, in the order they appear in the text; with key 0 nothing is bound.
    if (locationKey > 0)
        result.values = {Value(locationKey), Value(locationKey)};
    return result;
}

// What follows FROM: the view, or the location statement read as a table of
// its own so that its columns, `OnHandL` among them, serve conditions,
// sorting and grouping by name.
BoundStatement ReportQuery::source(int locationKey) const
{
    // A view source carries no bound values.
    if (!m_entry.isLocationReport())
        return {m_entry.source, {}};
    BoundStatement statement = locationStatement(locationKey);
    // The alias lets the subquery stand in FROM; its values travel with it and stay ahead of the
    // WHERE's.
    statement.sql = QStringLiteral("(") + statement.sql + QStringLiteral(") LocationReport");
    return statement;
}

ReportStatement ReportQuery::reportStatement(int locationKey, const QStringList &columns) const
{
    const ReportConditionBuilder builder(m_dialect);
    ReportStatement result;
    result.groupRow = groupRow();
    BoundStatement where;
    ReportCondition groupCondition;
    for (int i = 0; i < m_rows.size(); ++i) {
        const WizardRow &row = m_rows[i];
        // Rows naming field 0 or an index past the entry's fields are ignored entirely: no
        // condition, no filter entry, no group or sort.
        if (row.field <= 0 || row.field >= m_entry.fields.size())
            continue;
        const ReportField &field = m_entry.fields[row.field];
        const ReportCondition condition =
            builder.build(field, field.column, row.op, row.first, row.second);
        result.filterLine += condition.filterEntry;
        // The group row's condition is held back and appended after every other condition.
        if (i == result.groupRow) {
            groupCondition = condition;
            result.groupColumn = field.column;
        } else {
            reportquery_detail::appendCondition(where, condition);
        }
        // When several rows tick sort, the last of them wins.
        if (row.sort)
            result.sortColumn = field.column;
    }
    // The group's own condition last, as it selects whole groups.
    reportquery_detail::appendCondition(where, groupCondition);

    const BoundStatement from = source(locationKey);
    result.sql = QStringLiteral("SELECT ") + (columns.isEmpty() ? QStringLiteral("*") : columns.join(QStringLiteral(", ")))
                 + QStringLiteral(" FROM ") + from.sql;
    // Source values come first because the location report's placeholders sit inside FROM, before
    // any in the WHERE.
    result.values = from.values;
    if (!where.sql.isEmpty()) {
        result.sql += QStringLiteral(" WHERE ") + where.sql;
        result.values += where.values;
    }
    QStringList order;
    if (!result.groupColumn.isEmpty())
        order << result.groupColumn;
    // The group column comes first so each group's rows arrive together; a sort on the same column
    // is not repeated. Grouping by Vendor and sorting by Price gives "ORDER BY Vendor, Price".
    if (!result.sortColumn.isEmpty() && result.sortColumn != result.groupColumn)
        order << result.sortColumn;
    if (!order.isEmpty())
        result.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return result;
}

CsvStatement ReportQuery::csvStatement(int locationKey) const
{
    // The printed report's rows, one record each: its statement read for the
    // shown columns, the group's first when it is shown.
    CsvStatement result;
    const int group = groupRow();
    QStringList columns;
    for (int i = 0; i < m_rows.size(); ++i) {
        const WizardRow &row = m_rows[i];
        if (row.field <= 0 || row.field >= m_entry.fields.size())
            continue;
        // Set for every valid row, shown or not, so a caller can tell "no field named" apart from
        // "no column shown".
        result.hasField = true;
        const ReportField &field = m_entry.fields[row.field];
        if (!row.shown)
            continue;
        // The group's column and caption go to the front; every other shown column keeps its row
        // order.
        if (i == group) {
            columns.prepend(field.column);
            result.captions.prepend(field.caption);
        } else {
            columns << field.column;
            result.captions << field.caption;
        }
    }
    // With no shown column the statement stays empty; hasField still tells whether any row named a
    // field.
    if (columns.isEmpty())
        return result;
    const ReportStatement report = reportStatement(locationKey, columns);
    result.sql = report.sql;
    result.values = report.values;
    return result;
}

}  // namespace tiz::reports
