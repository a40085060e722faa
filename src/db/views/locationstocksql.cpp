/*
 * Builds the SQL for stock per location. receivedSums and shippedSums sum counted lines per group
 * as whole unit counts, onHand joins the two sums with an item's flags, and itemPerLocation puts
 * all three over every Warehouse row for one item, converting to a quantity only once, at the end.
 */
#include "db/views/locationstocksql.h"

#include "db/views/locationname.h"

namespace tiz {

namespace {

    // Joins the caller's condition onto the counted-status test; an empty condition adds nothing.
    QString where(const QString &condition)
    {
        return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition;
    }

}  // namespace

QString LocationStockSql::receivedSums(const QString &group, const QString &condition) const
{
    return QStringLiteral("SELECT %1, %2 AS UnitsReceived, %3 AS UnitsMovedIn FROM ReceiverDetail WHERE %4%5 "
                          "GROUP BY %1")
        .arg(group, ViewSql::quantityUnitsSum(QStringLiteral("ToDayReceiv")),
             ViewSql::quantityUnitsSum(QStringLiteral("CASE WHEN Transfer > 0 THEN ToDayReceiv ELSE 0 END")),
             ViewSql::counted(QStringLiteral("Status")), where(condition));
}

QString LocationStockSql::shippedSums(const QString &group, const QString &condition) const
{
    // A departure has a negative InvKey and no Invoice of TxnType 2 sharing its InvNomer; its
    // quantity counts in both UnitsShipped and UnitsMovedOut.
    const QString departure = QStringLiteral(
        "InvKey < 0 AND NOT EXISTS (SELECT 1 FROM Invoice WHERE Invoice.InvNomer = InvoiceDetail.InvNomer"
        " AND Invoice.TxnType = 2)");
    return QStringLiteral("SELECT %1, %2 AS UnitsShipped, %3 AS UnitsMovedOut FROM InvoiceDetail WHERE %4%5 "
                          "GROUP BY %1")
        .arg(group, ViewSql::quantityUnitsSum(QStringLiteral("Quantity")),
             ViewSql::quantityUnitsSum(QStringLiteral("CASE WHEN %1 THEN Quantity ELSE 0 END").arg(departure)),
             ViewSql::counted(QStringLiteral("Status")), where(condition));
}

QString LocationStockSql::onHand(const QString &item, const QString &received, const QString &shipped) const
{
    const QString movedIn = m_sql.nullAs(received + QStringLiteral(".UnitsMovedIn"), QStringLiteral("0"));
    const QString receivedUnits = m_sql.nullAs(received + QStringLiteral(".UnitsReceived"), QStringLiteral("0"));
    const QString movedOut = m_sql.nullAs(shipped + QStringLiteral(".UnitsMovedOut"), QStringLiteral("0"));
    const QString shippedUnits = m_sql.nullAs(shipped + QStringLiteral(".UnitsShipped"), QStringLiteral("0"));
    // Transfers always count, while other receipts and shipments count only as the flags allow:
    // received 10 (4 moved in) and shipped 3 (1 moved out) gives 4+6-1-2 = 7 for a plain item, and
    // 4+0-1-2 = 1 for a non-stock one.
    return quantity(QStringLiteral("%1 + %2 - %3 - %4")
                        .arg(movedIn,
                             m_sql.whenZero(item + QStringLiteral(".NonStock"),
                                            QStringLiteral("%1 - %2").arg(receivedUnits, movedIn), QStringLiteral("0")),
                             movedOut,
                             m_sql.whenZero(item + QStringLiteral(".NonDepleting"),
                                            QStringLiteral("%1 - %2").arg(shippedUnits, movedOut),
                                            QStringLiteral("0"))));
}

QString LocationStockSql::quantity(const QString &units) const
{
    return m_sql.quantityOfUnits(units);
}

QString LocationStockSql::itemPerLocation() const
{
    // The Product join and each sum's condition take one '?' apiece, all bound to the item's key.
    // The LEFT JOINs keep every location, so one with no lines gets Null sums, which onHand counts
    // as 0.
    const QString item = QStringLiteral("ProductKey = ?");
    return QStringLiteral("SELECT Warehouse.PKey, %4 AS FullName, %1 AS On_Hand FROM Warehouse "
                          "LEFT JOIN Product ON Product.ProductKey = ? "
                          "LEFT JOIN (%2) LocReceiv ON Warehouse.PKey = LocReceiv.Warehouse "
                          "LEFT JOIN (%3) LocOut ON Warehouse.PKey = LocOut.Warehouse")
        .arg(onHand(QStringLiteral("Product"), QStringLiteral("LocReceiv"), QStringLiteral("LocOut")),
             receivedSums(QStringLiteral("Warehouse"), item), shippedSums(QStringLiteral("Warehouse"), item),
             LocationName::shownSql());
}

}  // namespace tiz
