// Stock is never stored: receipt lines add, sold lines take away, and the
// open order lines give what is still on order or promised to customers.
#include "db/views/itemstockquery.h"
#include "db/views/modulesqlviews.h"
#include "db/views/viewsql.h"

namespace ModuleSQL {

using tiz::ViewSql;

namespace {

    // Received minus sold, each side only when the item's flag allows it.
    QString onHand(const ViewSql &sql, const QString &item = QStringLiteral("Product"),
        const QString &received = QStringLiteral("PurchasePr.Sum_ToDayReceiv"),
        const QString &sold = QStringLiteral("SalePr.Sum_Quantity"))
    {
        return QStringLiteral("%1 - %2").arg(
            sql.whenZero(item + QStringLiteral(".NonStock"), sql.nullAs(received, "0"), "0"),
            sql.whenZero(item + QStringLiteral(".NonDepleting"), sql.nullAs(sold, "0"), "0"));
    }

    // The receipt lines that add to stock: counted, and not the arrival of a
    // transfer (Transfer above 0 only moves stock between locations).
    QString receivedRule()
    {
        return ViewSql::counted("ReceiverDetail.Status") + QStringLiteral(" AND ReceiverDetail.Transfer = 0");
    }

    // The sold or consumed lines: counted, and either an ordinary line or a
    // work order's component line (the work-order numbers looked up as one
    // set, not once per line).
    QString soldRule()
    {
        return ViewSql::counted("InvoiceDetail.Status")
            + QStringLiteral(" AND (InvoiceDetail.InvKey >= 0 OR InvoiceDetail.InvNomer IN "
                             "(SELECT Invoice.InvNomer FROM Invoice WHERE Invoice.TxnType = 2))");
    }

    // Order lines and the document lines that cover them: purchase-order lines
    // are covered by what receipt lines received, sales-order lines by what
    // invoice lines shipped.
    struct OrderCover
    {
        QString coveredView; // per order line: what covered it (Sum_Quantity)
        QString coverLines; // ReceiverDetail / InvoiceDetail
        QString coverLink; // the cover line's order-line key column
        QString coverQuantity; // ToDayReceiv / Quantity
        QString openView; // per item: what is still open
        QString orderLines; // POrderDetail / OrderDetail
        QString orderLineKey; // InvDetKey of OrderDetail, POrdDetKey of POrderDetail
        QString openColumn; // OnOrde / sAllocated
        QStringList groupColumns; // the order-line columns the open view is per
        QString orderLineRule; // which order lines count
    };

    const OrderCover &onOrder()
    {
        static const OrderCover cover { "OnOrdered1", "ReceiverDetail", "POrdDetKey", "ToDayReceiv",
            "OnOrder", "POrderDetail", "POrdDetKey", "OnOrde", { "ProductKey", "Description" },
            ViewSql::open("POrderDetail.Status") };
        return cover;
    }

    const OrderCover &allocated()
    {
        static const OrderCover cover { "pAllocated1", "InvoiceDetail", "OrdDetKey", "Quantity",
            "pAllocated", "OrderDetail", "InvDetKey", "sAllocated", { "ProductKey" },
            ViewSql::counted("OrderDetail.Status") };
        return cover;
    }

    // What the counted cover lines covered per order line.
    QString coveredPerLine(const OrderCover &cover, const ViewSql &sql)
    {
        const QString &lines = cover.coverLines;
        return ViewSql::createView(cover.coveredView,
            QStringLiteral("SELECT %1.%2, %3 AS Sum_Quantity FROM %1 WHERE %4 GROUP BY %1.%2")
                .arg(lines, cover.coverLink,
                    sql.number(QStringLiteral("SUM(%1.%2)").arg(lines, cover.coverQuantity)),
                    ViewSql::counted(lines + ".Status")));
    }

    // The quantity of the counting order lines not yet covered (never below 0
    // per line) and its value at the line price, per item.
    QString stillOpenPerItem(const OrderCover &cover, const ViewSql &sql)
    {
        const QString &lines = cover.orderLines;
        const QString open
            = sql.notBelowZero(QStringLiteral("%1 - %2").arg(sql.nullAs(lines + ".Quantity", "0"),
                sql.nullAs(cover.coveredView + ".Sum_Quantity", "0")));
        QStringList groups;
        for (const QString &column : cover.groupColumns)
            groups << lines + QLatin1Char('.') + column;
        return ViewSql::createView(cover.openView,
            QStringLiteral("SELECT %1, %2 AS %3, %4 AS Sum_OnOrder "
                           "FROM %5 LEFT JOIN %6 ON %5.%7 = %6.%8 "
                           "WHERE %9 GROUP BY %1")
                .arg(groups.join(QStringLiteral(", ")),
                    sql.number(QStringLiteral("SUM(%1)").arg(open)), cover.openColumn,
                    sql.number(QStringLiteral("SUM(%1 * %2.UnitPrice)").arg(open, lines)), lines,
                    cover.coveredView, cover.orderLineKey, cover.coverLink)
                .arg(cover.orderLineRule));
    }

    // The item columns of the stock views, around the stock figures.
    QString stockSelect(const ViewSql &sql, const QString &onHandFigure, const QString &received,
        const QString &sold, const QString &paid, const QString &sale, const QString &allocated,
        const QString &from)
    {
        return QStringLiteral(
            "SELECT Product.ProductKey AS CustomerKey, Product.FullName, "
            "Product.InvDescription AS CompanyName, "
            "Product.SalesPrice, Product.ListPrice, Product.YourCost, %1 AS On_Hand, "
            "ItemType.IType AS IType, "
            "Product.KeyCode, %2 AS Sum_ToDayReceiv, %3 AS Sum_Quantity, "
            "%4 AS Sum_Paid, "
            "%5 AS Sum_Sale, %6 AS Taxable, Product.ProductCode, Product.PODescription, "
            "Product.StorageLoc, "
            "Product.Adjust, Product.BarCode, Product.Serial, Product.MinQuantity, "
            "Product.MaxQuantity, "
            "Product.TargetQuantity, Product.Weight, Vendor.FullName AS Vendor_Name, %7"
            "Product.ProdType, Product.PrintItemsGroup, Product.ListID "
            "FROM Product %8"
            "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey "
            "LEFT JOIN Vendor ON Product.PrefVendorKey = Vendor.VendorKey")
            .arg(sql.number(onHandFigure), received, sold, paid, sale,
                sql.whenZero("Product.TaxInv", "'N'", "'Y'"),
                allocated.isEmpty() ? QString() : allocated + QStringLiteral(" AS Allocated, "), from);
    }

    // Every line of every item summed once, the items joined to the sums: the
    // cheapest way to every row on the server, whose planner joins the
    // grouped lines by hash or, for the first rows in key order, by merge.
    QString groupedStock(const ViewSql &sql, bool withAllocated)
    {
        return stockSelect(sql, onHand(sql), QStringLiteral("PurchasePr.Sum_ToDayReceiv"),
            QStringLiteral("SalePr.Sum_Quantity"), QStringLiteral("PurchasePr.Sum_Paid"),
            QStringLiteral("SalePr.Sum_Sale"),
            withAllocated ? QStringLiteral("pAllocated.sAllocated") : QString(),
            QStringLiteral("LEFT JOIN PurchasePr ON PurchasePr.ProductKey = Product.ProductKey "
                           "LEFT JOIN SalePr ON SalePr.ProductKey = Product.ProductKey %1")
                .arg(withAllocated
                        ? QStringLiteral("LEFT JOIN pAllocated ON pAllocated.ProductKey = Product.ProductKey ")
                        : QString()));
    }

    // One item's sum over its own lines (the line indexes lead with
    // ProductKey and cover the summed columns).
    QString itemLineSum(const ViewSql &sql, const QString &lines, const QString &summed, const QString &rule)
    {
        return sql.number(QStringLiteral("(SELECT SUM(%2) FROM %1 WHERE %1.ProductKey = Product.ProductKey AND %3)")
                              .arg(lines, summed, rule));
    }

    // One item's aggregate (a whole expression) over its own lines.
    QString itemLineAggregate(const QString &lines, const QString &aggregate, const QString &rule)
    {
        return QStringLiteral("(SELECT %2 FROM %1 WHERE %1.ProductKey = Product.ProductKey AND %3)")
            .arg(lines, aggregate, rule);
    }

    // What the item's counted sales-order lines still promise: each line's
    // quantity less what counted invoice lines shipped of it, never below 0.
    QString itemAllocated(const ViewSql &sql)
    {
        const QString shipped = QStringLiteral(
            "(SELECT SUM(InvoiceDetail.Quantity) FROM InvoiceDetail "
            "WHERE InvoiceDetail.OrdDetKey = OrderDetail.InvDetKey AND %1)")
                                    .arg(ViewSql::counted("InvoiceDetail.Status"));
        const QString open = sql.notBelowZero(
            QStringLiteral("%1 - %2").arg(sql.nullAs("OrderDetail.Quantity", "0"), sql.nullAs(shipped, "0")));
        return itemLineSum(sql, QStringLiteral("OrderDetail"), open, ViewSql::counted("OrderDetail.Status"));
    }

    // Each figure read through the item's own lines: the rows come in the
    // order of an items index (key, name) without a pass over every line
    // first, so the first rows of a list cost only their own items. The file
    // engine walks the covering line indexes item by item about as fast as
    // it groups every line.
    QString perItemStock(const ViewSql &sql, bool withAllocated)
    {
        const QString received = itemLineSum(sql, QStringLiteral("ReceiverDetail"),
            QStringLiteral("ReceiverDetail.ToDayReceiv"), receivedRule());
        const QString sold = itemLineSum(
            sql, QStringLiteral("InvoiceDetail"), QStringLiteral("InvoiceDetail.Quantity"), soldRule());
        return stockSelect(sql, onHand(sql, QStringLiteral("Product"), received, sold), received, sold,
            itemLineAggregate(QStringLiteral("ReceiverDetail"),
                sql.valueSum(QStringLiteral("ReceiverDetail.ToDayReceiv"), QStringLiteral("ReceiverDetail.Costs")),
                receivedRule()),
            itemLineSum(sql, QStringLiteral("InvoiceDetail"),
                QStringLiteral("InvoiceDetail.Quantity * InvoiceDetail.UnitPrice"), soldRule()),
            withAllocated ? itemAllocated(sql) : QString(), QString());
    }

    QString stockView(const QString &name, const ViewSql &sql, tiz::db::Engine engine, bool withAllocated)
    {
        return ViewSql::createView(name,
            engine == tiz::db::Engine::Sqlite ? perItemStock(sql, withAllocated)
                                              : groupedStock(sql, withAllocated));
    }

} // namespace

// What the counted receipt lines received per purchase-order line. A receipt
// line's Quantity repeats the quantity ordered; ToDayReceiv is what arrived.
QString OnOrdered1(tiz::db::Engine engine)
{
    return coveredPerLine(onOrder(), ViewSql(engine));
}

// Still on order per item and line description, from open purchase orders.
QString OnOrder(tiz::db::Engine engine)
{
    return stillOpenPerItem(onOrder(), ViewSql(engine));
}

// What the counted invoice lines shipped per sales-order line.
QString pAllocated1(tiz::db::Engine engine)
{
    return coveredPerLine(allocated(), ViewSql(engine));
}

// Promised to customers per item: the counted sales-order lines not yet invoiced.
QString pAllocated(tiz::db::Engine engine)
{
    return stillOpenPerItem(allocated(), ViewSql(engine));
}

// Received per item: receipts, adjustments and produced assemblies. Arrivals of
// transfers (Transfer above 0) only move stock between locations.
QString PurchasePr(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("PurchasePr",
        QStringLiteral("SELECT ReceiverDetail.ProductKey, %2 AS Sum_ToDayReceiv, %3 AS Sum_Paid "
                       "FROM ReceiverDetail WHERE %1 "
                       "GROUP BY ReceiverDetail.ProductKey")
            .arg(receivedRule(),
                sql.number("SUM(ReceiverDetail.ToDayReceiv)"),
                sql.valueSum(QStringLiteral("ReceiverDetail.ToDayReceiv"), QStringLiteral("ReceiverDetail.Costs"))));
}

// Sold or consumed per item. Lines with a negative InvKey are the outgoing
// lines of transfers, which only move stock, and the component lines of work
// orders, which are used up by the assembly and so count here as they do in
// the stock per location. (The work-order numbers are looked up as one set,
// not once per line.)
QString SalePr(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("SalePr",
        QStringLiteral(
            "SELECT InvoiceDetail.ProductKey, %2 AS Sum_Quantity, %3 AS Sum_Sale "
            "FROM InvoiceDetail WHERE %1 "
            "GROUP BY InvoiceDetail.ProductKey")
            .arg(soldRule(),
                sql.number("SUM(InvoiceDetail.Quantity)"),
                sql.number("SUM(InvoiceDetail.Quantity * InvoiceDetail.UnitPrice)")));
}

QString ProdOnHand(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("ProdOnHand",
        QStringLiteral(
            "SELECT Product.ProductKey, PurchasePr.Sum_ToDayReceiv, PurchasePr.Sum_Paid, "
            "SalePr.Sum_Quantity, SalePr.Sum_Sale, %1 AS OnHand "
            "FROM Product LEFT JOIN PurchasePr ON PurchasePr.ProductKey = Product.ProductKey "
            "LEFT JOIN SalePr ON SalePr.ProductKey = Product.ProductKey")
            .arg(sql.number(onHand(sql))));
}

QString Stock(tiz::db::Engine engine)
{
    return stockView("Stock", ViewSql(engine), engine, true);
}

QString Stock2(tiz::db::Engine engine)
{
    return stockView("Stock2", ViewSql(engine), engine, false);
}

QString StockPerItem(tiz::db::Engine engine)
{
    return perItemStock(ViewSql(engine), true);
}

// The sums read through the item's own lines (the line indexes lead with
// ProductKey and cover the summed columns), so one item costs its own lines
// and not a pass over every line of the company.
QString ItemStockQuery(tiz::db::Engine engine, const QString &productColumn)
{
    return ItemStockQueryWhere(engine, QStringLiteral("Product.%1 = ?").arg(productColumn));
}

namespace {

    // The received and the sold sum of the Product row in hand, through its own lines.
    QString itemReceivedSum(const ViewSql &sql)
    {
        return QStringLiteral(
            "(SELECT %1 FROM ReceiverDetail WHERE ReceiverDetail.ProductKey = Product.ProductKey AND %2)")
            .arg(sql.number("SUM(ReceiverDetail.ToDayReceiv)"), receivedRule());
    }

    QString itemSoldSum(const ViewSql &sql)
    {
        return QStringLiteral(
            "(SELECT %1 FROM InvoiceDetail WHERE InvoiceDetail.ProductKey = Product.ProductKey AND %2)")
            .arg(sql.number("SUM(InvoiceDetail.Quantity)"), soldRule());
    }

} // namespace

QString ItemStockQueryWhere(tiz::db::Engine engine, const QString &condition)
{
    const ViewSql sql(engine);
    const QString received = itemReceivedSum(sql);
    const QString sold = itemSoldSum(sql);
    // The sums are taken once in a materialized step: as a plain subquery
    // both engines would copy each sum into every place the outer query
    // names it (its column and On_Hand), reading the item's lines twice.
    return QStringLiteral("WITH Item AS MATERIALIZED (SELECT Product.ProductKey, Product.NonStock, "
                          "Product.NonDepleting, %2 AS Sum_ToDayReceiv, %3 AS Sum_Quantity "
                          "FROM Product WHERE %4) "
                          "SELECT Item.ProductKey AS CustomerKey, Item.Sum_ToDayReceiv, Item.Sum_Quantity, "
                          "%1 AS On_Hand FROM Item")
        .arg(sql.number(onHand(sql, QStringLiteral("Item"), QStringLiteral("Item.Sum_ToDayReceiv"),
                 QStringLiteral("Item.Sum_Quantity"))),
            received, sold, condition);
}

QString ItemOnHandQuery(tiz::db::Engine engine, const QString &productColumn)
{
    const ViewSql sql(engine);
    const QString received = itemReceivedSum(sql);
    const QString sold = itemSoldSum(sql);
    return QStringLiteral("SELECT Product.NonStock, Product.NonDepleting, %1 AS On_Hand FROM Product "
                          "WHERE Product.%2 = ?")
        .arg(sql.number(onHand(sql, QStringLiteral("Product"), received, sold)), productColumn);
}

QString ReceivedPerItem(tiz::db::Engine engine, const QString &sumLabel, const QString &condition)
{
    const ViewSql sql(engine);
    return QStringLiteral("SELECT ReceiverDetail.ProductKey, %1 AS %2 FROM ReceiverDetail WHERE %3%4 "
                          "GROUP BY ReceiverDetail.ProductKey")
        .arg(sql.number("SUM(ReceiverDetail.ToDayReceiv)"), sumLabel, receivedRule(),
            condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

QString SoldPerItem(tiz::db::Engine engine, const QString &sumLabel, const QString &condition)
{
    const ViewSql sql(engine);
    return QStringLiteral("SELECT InvoiceDetail.ProductKey, %1 AS %2 FROM InvoiceDetail WHERE %3%4 "
                          "GROUP BY InvoiceDetail.ProductKey")
        .arg(sql.number("SUM(InvoiceDetail.Quantity)"), sumLabel, soldRule(),
            condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
}

QString OnHandOfSums(tiz::db::Engine engine, const QString &item, const QString &received, const QString &sold)
{
    const ViewSql sql(engine);
    return sql.number(onHand(sql, item, received, sold));
}

} // namespace ModuleSQL
