#include "documents/purchasing/adjustment/adjustmentitemquery.h"

#include "core/stock/itemkeyset.h"
#include "db/views/itemstockquery.h"
#include "db/views/locationstocksql.h"
#include "db/views/viewsql.h"

namespace tiz::documents {

namespace adjustmentitemquery_detail {

    const QString kItemColumns = QStringLiteral("Product.ProductKey, Product.FullName, Product.InvDescription");
    const QString kInventoryPart = QStringLiteral("Product.ProdType = 2");
    const QString kInventoryParts = QStringLiteral(" WHERE ") + kInventoryPart;
    const QString kOfDepartment = QStringLiteral(" AND Product.KeyCode = ?");
    // The key settles the order of items of one name, so that the first
    // page and the rows after it agree.
    const QString kOrder = QStringLiteral(" ORDER BY Product.FullName, Product.ProductKey");

    // Which items the per-item sums are taken for: every item, the
    // department's, or those of the first page alone. Each restriction has
    // the department's mark where the department's has it, so a query and
    // its first page take the same values.
    class ItemsSummed
    {
    public:
        ItemsSummed(bool department, int firstPage) : m_department(department), m_firstPage(firstPage) {}
        // The items of a key set (its one '?' where the department's would be).
        explicit ItemsSummed(const QString &keySet) : m_keySet(keySet) {}

        // The condition on one line table's rows; empty for every item.
        QString of(const char *lines) const
        {
            if (!m_keySet.isEmpty())
                return QStringLiteral("%1.ProductKey IN (%2)").arg(QLatin1String(lines), m_keySet);
            if (m_firstPage <= 0 && !m_department)
                return {};
            QString items = QStringLiteral("SELECT Product.ProductKey FROM Product WHERE ");
            if (m_firstPage > 0)
                items += kInventoryPart + (m_department ? kOfDepartment : QString()) + kOrder
                    + QStringLiteral(" LIMIT %1").arg(m_firstPage);
            else
                items += QStringLiteral("Product.KeyCode = ?");
            return QStringLiteral("%1.ProductKey IN (%2)").arg(QLatin1String(lines), items);
        }

        // The items listed: the inventory parts (of the department), or the
        // page's alone, taken by key so a server need not sort them all.
        QString listed() const
        {
            if (!m_keySet.isEmpty())
                return QStringLiteral(" WHERE ") + of("Product");
            if (m_firstPage > 0)
                return kInventoryParts + QStringLiteral(" AND ") + of("Product") + kOrder;
            return kInventoryParts + (m_department ? kOfDepartment : QString()) + kOrder;
        }

    private:
        bool m_department = false;
        int m_firstPage = 0;
        QString m_keySet;
    };

    QString countQuery(db::Engine engine, std::int32_t location, const ItemsSummed &items)
    {
        QString receive, outcome, onHand;
        if (location > 0) {
            // At one location, by the location rule of every stock figure.
            const LocationStockSql stock(engine);
            const QString here = QStringLiteral("Warehouse = ?");
            const QString limited = items.of("ReceiverDetail");
            const QString limitedOut = items.of("InvoiceDetail");
            receive = stock.receivedSums(QStringLiteral("ProductKey"),
                                         limited.isEmpty() ? here : here + QStringLiteral(" AND ") + limited);
            outcome = stock.shippedSums(QStringLiteral("ProductKey"),
                                        limitedOut.isEmpty() ? here : here + QStringLiteral(" AND ") + limitedOut);
            onHand = stock.onHand(QStringLiteral("Product"), QStringLiteral("Receive"), QStringLiteral("Outcome"));
        } else {
            receive = ModuleSQL::ReceivedPerItem(engine, QStringLiteral("Sum_ToDayReceiv"), items.of("ReceiverDetail"));
            outcome = ModuleSQL::SoldPerItem(engine, QStringLiteral("Sum_Invoice"), items.of("InvoiceDetail"));
            onHand = ModuleSQL::OnHandOfSums(engine, QStringLiteral("Product"),
                                             QStringLiteral("Receive.Sum_ToDayReceiv"),
                                             QStringLiteral("Outcome.Sum_Invoice"));
        }
        return QStringLiteral("SELECT %1, %2 AS On_Hand, Product.Adjust AS NewQuantity, Product.Adjust AS Difference, "
                              "Product.YourCost, Product.YourCost AS ItemCost, Product.ProdType FROM Product "
                              "LEFT JOIN (%3) Receive ON Receive.ProductKey = Product.ProductKey "
                              "LEFT JOIN (%4) Outcome ON Outcome.ProductKey = Product.ProductKey%5")
            .arg(kItemColumns, onHand, receive, outcome, items.listed());
    }

}  // namespace adjustmentitemquery_detail

AdjustmentItemQuery AdjustmentItemQuery::forCount(db::Engine engine, std::int32_t location,
                                                  const QString &department, int firstPage)
{
    using namespace adjustmentitemquery_detail;
    const QString group = department.trimmed();
    const bool limited = !group.isEmpty();
    AdjustmentItemQuery query;
    // In the order of the marks: the received sums, the sold sums, the items.
    for (int side = 0; side < 2; ++side) {
        if (location > 0)
            query.values << tiz::Value(location);
        if (limited)
            query.values << tiz::Value(group);
    }
    if (limited)
        query.values << tiz::Value(group);
    query.sql = countQuery(engine, location, ItemsSummed(limited, 0));
    if (firstPage > 0)
        query.firstPageSql = countQuery(engine, location, ItemsSummed(limited, firstPage));
    return query;
}

AdjustmentItemQuery AdjustmentItemQuery::stockOf(db::Engine engine, std::int32_t location,
                                                  const core::ItemKeySet &items)
{
    using namespace adjustmentitemquery_detail;
    AdjustmentItemQuery query;
    const tiz::Value keys = items.bound(engine);
    for (int side = 0; side < 2; ++side) {
        if (location > 0)
            query.values << tiz::Value(location);
        query.values << keys;
    }
    query.values << keys;
    query.sql = countQuery(engine, location, ItemsSummed(core::ItemKeySet::subquery(engine)));
    return query;
}

AdjustmentItemQuery AdjustmentItemQuery::forStored(db::Engine engine, const QString &number,
                                                   const QString &department)
{
    using namespace adjustmentitemquery_detail;
    const ViewSql sql(engine);
    const QString group = department.trimmed();
    AdjustmentItemQuery query;
    query.values << tiz::Value(number);
    if (!group.isEmpty())
        query.values << tiz::Value(group);
    query.sql = QStringLiteral("SELECT %1, Receive.ToDayReceiv AS Difference, %2 AS YourCost, Product.ProdType "
                               "FROM Product LEFT JOIN (SELECT ReceiverDetail.ProductKey, ReceiverDetail.ToDayReceiv, "
                               "ReceiverDetail.ReceivPrice FROM ReceiverDetail WHERE ReceiverDetail.ReceiverNomer = ?) "
                               "Receive ON Receive.ProductKey = Product.ProductKey%3%4%5")
                    .arg(kItemColumns,
                         sql.number(sql.nullAs(QStringLiteral("Receive.ReceivPrice"), QStringLiteral("Product.YourCost"))),
                         kInventoryParts, group.isEmpty() ? QString() : kOfDepartment, kOrder);
    return query;
}

}  // namespace tiz::documents
