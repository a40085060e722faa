/*
 * Reads the stock figures the item editor shows. The single On Hand figure comes from the shared
 * item stock query. The per-location rowset comes from the shared location stock SQL. Both build
 * their SQL for the connection's engine. A failure gives no value or false, with the reason left
 * in the connection's errors().
 */
#include "masterdata/item/itemstock.h"

#include "db/views/itemstockquery.h"
#include "db/views/locationstocksql.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"


namespace tiz::masterdata {

namespace {

// "#0.####": up to four decimals, no group separator.
QString figureText(double value)
{
    // Example: 12.5 prints as "12.5000" and trims to "12.5", and 3 ends as "3". A tiny negative
    // that rounds to "-0.0000" ends as "-0" and is shown as "0".
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

}  // namespace

std::optional<OnHandFigure> ItemOnHand(db::Connection &connection, std::int32_t itemKey, bool nonStock,
                                       bool nonDepleting)
{
    // The Stock view's figures for this item, read through the item's own
    // lines: no row when there is no such item.
    db::Statement query = connection.prepare(ModuleSQL::ItemStockQuery(connection.engine(), QStringLiteral("ProductKey")),
                                             db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec({Value(itemKey)}))
        return std::nullopt;
    OnHandFigure figure;
    // No row means no such item, which shows the default "0", unless the read itself failed.
    if (!query.next())
        return query.failed() ? std::nullopt : std::optional<OnHandFigure>(figure);
    const double received = query.value(QStringLiteral("Sum_ToDayReceiv")).toDouble();
    const double sold = query.value(QStringLiteral("Sum_Quantity")).toDouble();
    // Example: received 10 and sold 12 shows -2 in red. Non-depleting shows 10, still red, because
    // 10 - 12 < 0. Non-stock shows 0, also red.
    const double onHand = nonStock ? 0 : received - (nonDepleting ? 0 : sold);
    figure.text = figureText(onHand);
    figure.negative = received - sold < 0;
    return figure;
}

bool OpenLocationStock(db::Connection &connection, db::Recordset &rows, std::int32_t itemKey)
{
    const QString sql = QStringLiteral("SELECT * FROM (%1) ItemLocations WHERE On_Hand <> 0 ORDER BY FullName")
                            .arg(LocationStockSql(connection.engine()).itemPerLocation());
    // The same key fills each of the three parameters the location SQL takes.
    return rows.open(connection, sql, {Value(itemKey), Value(itemKey), Value(itemKey)});
}

}  // namespace tiz::masterdata
