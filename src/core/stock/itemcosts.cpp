#include "core/stock/itemcosts.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itempriceset.h"
#include "core/stock/itemrowslock.h"
#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "db/storednumber.h"
#include "platform/db/connection.h"

#include <QHash>

#include <algorithm>

namespace tiz::core {

namespace itemcosts_detail {

    // `expression` at `places`, as a bound number of such a column is stored.
    QString rounded(db::Engine engine, const QString &expression, int places)
    {
        if (engine == db::Engine::Postgres)
            return QStringLiteral("CAST(round(CAST(%1 AS numeric), %2) AS double precision)").arg(expression).arg(places);
        return QStringLiteral("round(%1, %2)").arg(expression).arg(places);
    }

    // `expression` to the places the item's cost keeps.
    QString itemCost(db::Engine engine, const QString &expression)
    {
        return rounded(engine, expression, schema::StoredNumber::placesOf(QStringLiteral("Product"), QStringLiteral("YourCost")));
    }

    // `expression` to the places the item's prices keep.
    QString itemPrice(db::Engine engine, const QString &expression)
    {
        return rounded(engine, expression, schema::StoredNumber::placesOf(QStringLiteral("Product"), QStringLiteral("SalesPrice")));
    }

    QString same(db::Engine engine)
    {
        return engine == db::Engine::Postgres ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS");
    }

    // The price of the item's last stock row that was bought or made (a
    // receipt's line, a work order's produced row; not an adjustment's
    // difference nor a transfer's arrival), at the list price's places;
    // with none left, the list price as it is. The last row is found by
    // its key alone, so that only that row's price is read.
    QString listFromRows(db::Engine engine)
    {
        return QStringLiteral(
            "COALESCE((SELECT %1 FROM ReceiverDetail l WHERE l.RecDetKey = (SELECT MAX(r.RecDetKey)"
            " FROM ReceiverDetail r WHERE r.ProductKey = p.ProductKey AND r.Transfer = 0"
            " AND (r.Status < 2 OR r.Status IS NULL) AND NOT EXISTS (SELECT 1 FROM Receiver h"
            " WHERE h.ReceiverNomer = r.ReceiverNomer AND h.TxnType = 4))), p.ListPrice)")
            .arg(itemPrice(engine, QStringLiteral("l.ReceivPrice")));
    }

    // The items' own figures as their stock rows give them now, one row
    // an item (f): the average landed cost (Raw, unrounded), the list price
    // (`list`: the writer's, else what the rows give), the item's sales
    // method and percent. With nothing left on hand (all of it returned)
    // there is nothing to average: the cost stays what it was. `tables`
    // (Product p among them) and `items` pick the items, however many one
    // statement costs.
    QString itemRows(db::Engine engine, bool withVendor, const QString &list, const QString &tables,
                     const QString &items)
    {
        // The quantities keep five places: their sum is compared at those,
        // not at the binary error of adding them.
        const QString raw = QStringLiteral(
            "COALESCE((SELECT CASE WHEN %1 <> 0"
            " THEN COALESCE(SUM(r.ToDayReceiv * r.Costs), 0) / SUM(r.ToDayReceiv) END"
            " FROM ReceiverDetail r WHERE r.ProductKey = p.ProductKey AND r.Transfer = 0"
            " AND (r.Status < 2 OR r.Status IS NULL)), p.YourCost, 0)")
                                .arg(rounded(engine, QStringLiteral("SUM(r.ToDayReceiv)"),
                                             schema::StoredNumber::placesOf(QStringLiteral("ReceiverDetail"),
                                                                            QStringLiteral("ToDayReceiv"))));
        return QStringLiteral("SELECT p.ProductKey, TRIM(p.MethodSales) AS Method,"
                              " COALESCE(p.PercentSales, 0) AS Pct, %1 AS Raw, %2 AS List%3 FROM %4"
                              " WHERE %5 AND (p.ProdType IS NULL OR p.ProdType <> %6)")
            .arg(raw, list, withVendor ? QStringLiteral(", CAST(? AS integer) AS Vendor") : QString(), tables,
                 items)
            .arg(DiscountItem::kItemKind);
    }

    // The figures written from f: the cost, the list price and the sales
    // price the item's method makes of them (NULL: left as it is).
    QString figures(db::Engine engine, bool withVendor)
    {
        const QString sales = QStringLiteral(
            "CASE f.Method WHEN '% Markup from Cost' THEN %1 WHEN 'Margin from Cost' THEN"
            " CASE WHEN f.Pct < 100 THEN %2 END WHEN 'Discount from List' THEN %3 END")
                                  .arg(itemPrice(engine, QStringLiteral("(100.0 + f.Pct) / 100.0 * f.Raw")),
                                       itemPrice(engine, QStringLiteral("f.Raw / ((100.0 - f.Pct) / 100.0)")),
                                       itemPrice(engine, QStringLiteral("(100.0 - f.Pct) / 100.0 * COALESCE(f.List, 0)")));
        return QStringLiteral("SELECT f.ProductKey, %1 AS Cost, f.List, %2 AS Sales%3 FROM f")
            .arg(itemCost(engine, QStringLiteral("f.Raw")), sales, withVendor ? QStringLiteral(", f.Vendor") : QString());
    }

    // The write of the items of itemRows(); an item that holds its figures
    // already (to the places its columns keep) is left unwritten. The
    // items' rows are read once (MATERIALIZED): each figure and the check
    // of what an item holds would otherwise read its stock rows again.
    QString write(db::Engine engine, bool withVendor, const QString &rows)
    {
        const QString is = same(engine);
        QString unchanged = QStringLiteral("%1 %2 n.Cost AND %3 %2 n.List AND (n.Sales IS NULL OR %4 %2 n.Sales)")
                                .arg(itemCost(engine, QStringLiteral("Product.YourCost")), is,
                                     itemPrice(engine, QStringLiteral("Product.ListPrice")),
                                     itemPrice(engine, QStringLiteral("Product.SalesPrice")));
        if (withVendor)
            unchanged += QStringLiteral(" AND Product.PrefVendorKey %1 n.Vendor").arg(is);
        return QStringLiteral("WITH f AS MATERIALIZED (%1) UPDATE Product SET YourCost = n.Cost, ListPrice = n.List,"
                              " SalesPrice = COALESCE(n.Sales, Product.SalesPrice)%2 FROM (%3) n"
                              " WHERE Product.ProductKey = n.ProductKey AND NOT (%4)")
            .arg(rows, withVendor ? QStringLiteral(", PrefVendorKey = n.Vendor") : QString(),
                 figures(engine, withVendor), unchanged);
    }

}  // namespace itemcosts_detail

std::vector<db::BatchStep> ItemCosts::writes(db::Engine engine, const std::vector<Line> &lines,
                                             const tiz::Value &vendor, const std::vector<std::int64_t> &rowsLeft)
{
    using namespace itemcosts_detail;
    // Each item once, in the order of its last line, which gives its list price.
    QHash<std::int64_t, size_t> lastLine;
    std::vector<std::int64_t> order;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t key = lines[i].productKey;
        if (key <= 0)
            continue;
        if (!lastLine.contains(key))
            order.push_back(key);
        lastLine.insert(key, i);
    }
    std::vector<std::int64_t> left;
    for (const std::int64_t key : rowsLeft)
        if (key > 0 && !lastLine.contains(key) && std::find(left.begin(), left.end(), key) == left.end())
            left.push_back(key);
    std::vector<db::BatchStep> steps;
    if (order.empty() && left.empty())
        return steps;
    // The items' rows first: the figures read after them see every
    // receipt committed before; a save that comes later waits here.
    std::vector<std::int64_t> held = order;
    held.insert(held.end(), left.begin(), left.end());
    steps = ItemRowsLock::of(engine, ItemKeySet(held));
    const bool withVendor = Module1::NumOrZero(Module1::FieldNum(vendor)) > 0;
    // Every item in one statement, however many lines the receipt has,
    // each with its last line's price at the places the list price keeps.
    ItemPriceSet priced;
    for (const std::int64_t key : order) {
        const tiz::Value &price = lines[lastLine.value(key)].receivPrice;
        priced.add(key, price.isEmptyOrNull() ? std::nullopt
                                              : std::optional<double>(schema::StoredNumber::kept(
                                                    QStringLiteral("Product"), QStringLiteral("ListPrice"),
                                                    Module1::NumOrZero(Module1::FieldNum(price)))));
    }
    if (!priced.isEmpty()) {
        QList<tiz::Value> values;
        if (withVendor)
            values << Module1::FieldNum(vendor);
        values << priced.bound();
        steps.push_back({ write(engine, withVendor,
                                itemRows(engine, withVendor, QStringLiteral("g.List"),
                                         QStringLiteral("Product p, (%1) g").arg(ItemPriceSet::subquery(engine)),
                                         QStringLiteral("p.ProductKey = g.ProductKey"))),
                          values });
    }
    for (db::BatchStep &step : fromRows(engine, left))
        steps.push_back(std::move(step));
    return steps;
}

std::vector<db::BatchStep> ItemCosts::fromRows(db::Engine engine, const std::vector<std::int64_t> &items)
{
    using namespace itemcosts_detail;
    // All the items in one statement, however many a count or a deleted
    // document names: each row of the figures is still one item's, read
    // from its own rows as they stand.
    const ItemKeySet keys(items);
    if (keys.isEmpty())
        return {};
    return { { write(engine, false,
                     itemRows(engine, false, listFromRows(engine), QStringLiteral("Product p"),
                              QStringLiteral("p.ProductKey IN (%1)").arg(ItemKeySet::subquery(engine)))),
               { keys.bound(engine) } } };
}

bool ItemCosts::update(db::Connection &connection, const std::vector<Line> &lines, const tiz::Value &vendor)
{
    std::vector<db::BatchStep> steps = writes(connection.engine(), lines, vendor);
    return steps.empty() || connection.executeBatch(steps);
}

}  // namespace tiz::core
