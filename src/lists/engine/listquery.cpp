/*
 * Builds a list's SQL from its select, its condition and a stored sort, and checks the sort field
 * against the columns the select really returns. sql(connection, text) reads those columns only
 * when there is a sort, using a probe query that brings back no rows. It then hands them to
 * sql(columns), which orders by the key column whenever the field cannot be matched.
 */
#include "lists/engine/listquery.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace tiz::lists {

QString ListQuery::sql(const QStringList &columns) const
{
    QString text = select;
    if (!condition.isEmpty())
        text += QStringLiteral(" WHERE ") + condition.text;
    // Without a sort the rows come in the order they were added: the
    // engines would otherwise each choose their own order.
    if (orderBy.isEmpty())
        return text + QStringLiteral(" ORDER BY ") + keyColumn;
    QString direction;
    const QString field = sortField(orderBy, &direction);
    // A field counts only when it is a plain identifier and one of the returned columns, ignoring
    // case. The direction is kept either way: "Total Desc" with no Total column gives " ORDER BY
    // CustomerKey DESC".
    const bool known
        = db::Dialect::isPlainIdentifier(field) && columns.contains(field, Qt::CaseInsensitive);
    return text + QStringLiteral(" ORDER BY ") + (known ? field : keyColumn) + direction;
}

QString ListQuery::sortField(const QString &orderBy, QString *direction)
{
    QString field = orderBy.trimmed();
    direction->clear();
    if (field.endsWith(QLatin1String(" Desc"), Qt::CaseInsensitive)) {
        field.chop(5);
        field = field.trimmed();
        *direction = QStringLiteral(" DESC");
    }
    return field;
}

bool ListQuery::sql(db::Connection &connection, QString &text) const
{
    QStringList columns;
    // With no sort the column list stays empty and is never read, since sql(columns) then orders
    // by the key.
    if (!orderBy.isEmpty() && !columnsOf(connection, select, columns))
        return false;
    text = sql(columns);
    return true;
}

db::BatchStep ListQuery::columnsRead(const QString &select)
{
    // WHERE 1 = 0 lets the database describe the select's columns without returning a single row.
    return { QStringLiteral("SELECT * FROM (") + select + QStringLiteral(") probe WHERE 1 = 0"), {} };
}

bool ListQuery::columnsOf(db::Connection &connection, const QString &select, QStringList &columns)
{
    columns.clear();
    db::Statement probe = connection.prepare(columnsRead(select).sql, db::Connection::StatementUse::Once);
    if (!probe.isValid() || !probe.exec())
        return false;
    for (int i = 0; i < probe.columnCount(); ++i)
        columns << probe.column(i).name;
    return true;
}

} // namespace tiz::lists
