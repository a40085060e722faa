#include "lists/documents/documentquery.h"

#include "db/views/modulesqlviews.h"
#include "lists/documents/documentmode.h"
#include "lists/engine/listquery.h"
#include "platform/db/dialect.h"

#include <QStringList>

namespace tiz::lists {

namespace {

    // "Field" or "Table.Field": sort fields come from the grid's column
    // names, which the database gave; anything else is not ordered by.
    bool isFieldName(const QString &field)
    {
        const QStringList parts = field.split(QLatin1Char('.'));
        if (parts.size() > 2)
            return false;
        for (const QString &part : parts) {
            if (!db::Dialect::isPlainIdentifier(part))
                return false;
        }
        return true;
    }

} // namespace

SqlCondition DocumentQuery::condition(const DocumentMode &mode, const SqlCondition &criteria)
{
    if (!mode.kindCondition)
        return criteria;
    // The criteria stay one term, whatever operators they hold.
    SqlCondition result;
    if (!criteria.isEmpty())
        result.add(QLatin1Char('(') + criteria.text + QLatin1Char(')'), criteria.values);
    result.add(QString::fromLatin1(mode.kindCondition));
    return result;
}

namespace {

    // What follows " ORDER BY ": the sort field and its direction, then the key.
    QString documentQueryOrder(const DocumentMode &mode, const QString &orderBy, QString *sortField)
    {
        QString direction;
        const QString field = ListQuery::sortField(orderBy, &direction);
        const QString key = QString::fromLatin1(mode.keyColumn);
        if (field.isEmpty() || !isFieldName(field)) {
            *sortField = key;
            return key;
        }
        *sortField = field;
        // The key after the field keeps equal values in one order on both engines.
        return field + direction + QStringLiteral(", ") + key;
    }

} // namespace

QString DocumentQuery::sql(
    const DocumentMode &mode, const SqlCondition &condition, const QString &orderBy)
{
    QString text = QString::fromLatin1(mode.select);
    if (!condition.isEmpty())
        text += QStringLiteral(" WHERE ") + condition.text;
    QString field;
    return text + QStringLiteral(" ORDER BY ") + documentQueryOrder(mode, orderBy, &field);
}

QString DocumentQuery::firstPageSql(const DocumentMode &mode, const SqlCondition &condition,
    const QString &orderBy, db::Engine engine, int rows)
{
    QString field;
    const QString order = documentQueryOrder(mode, orderBy, &field);
    // The sales-order view sums every order's invoices and payments before
    // its first row; in an order of the orders' own columns the first ones
    // are chosen first.
    static const QStringList ownColumns { QStringLiteral("InvKey"), QStringLiteral("InvNomer"),
        QStringLiteral("Date"), QStringLiteral("Total"), QStringLiteral("KeyCode") };
    if (QLatin1String(mode.regim) == QLatin1String("Order") && condition.isEmpty()
        && ownColumns.contains(field, Qt::CaseInsensitive))
        return ModuleSQL::OrderSale0FirstRows(engine, order, rows);
    return sql(mode, condition, orderBy) + QStringLiteral(" LIMIT %1").arg(rows);
}

} // namespace tiz::lists
