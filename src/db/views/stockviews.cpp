// Stock is never stored: receipt lines add, sold lines take away, and the
// open order lines give what is still on order or promised to customers.
#include "db/views/modulesqlviews.h"
#include "db/views/viewsql.h"

namespace ModuleSQL {

using tiz::ViewSql;

namespace {

    // Received minus sold, each side only when the item's flag allows it.
    QString onHand(const ViewSql &sql)
    {
        return QStringLiteral("%1 - %2").arg(
            sql.whenZero("Product.NonStock", sql.nullAs("PurchasePr.Sum_ToDayReceiv", "0"), "0"),
            sql.whenZero("Product.NonDepleting", sql.nullAs("SalePr.Sum_Quantity", "0"), "0"));
    }

    // The ordered quantity of a line not yet covered, never below 0.
    QString stillOpen(const ViewSql &sql, const QString &ordered, const QString &covered)
    {
        return sql.notBelowZero(
            QStringLiteral("%1 - %2").arg(sql.nullAs(ordered, "0"), sql.nullAs(covered, "0")));
    }

    QString stockView(const QString &name, const ViewSql &sql, bool withAllocated)
    {
        return ViewSql::createView(name,
            QStringLiteral(
                "SELECT Product.ProductKey AS CustomerKey, Product.FullName, "
                "Product.InvDescription AS CompanyName, "
                "Product.SalesPrice, Product.ListPrice, Product.YourCost, %1 AS On_Hand, "
                "ItemType.IType AS IType, "
                "Product.KeyCode, PurchasePr.Sum_ToDayReceiv, SalePr.Sum_Quantity, "
                "PurchasePr.Sum_Paid, "
                "SalePr.Sum_Sale, %2 AS Taxable, Product.ProductCode, Product.PODescription, "
                "Product.StorageLoc, "
                "Product.Adjust, Product.BarCode, Product.Serial, Product.MinQuantity, "
                "Product.MaxQuantity, "
                "Product.TargetQuantity, Product.Weight, Vendor.FullName AS Vendor_Name, %3"
                "Product.ProdType, Product.PrintItemsGroup, Product.ListID "
                "FROM Product LEFT JOIN PurchasePr ON PurchasePr.ProductKey = Product.ProductKey "
                "LEFT JOIN SalePr ON SalePr.ProductKey = Product.ProductKey "
                "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey "
                "LEFT JOIN Vendor ON Product.PrefVendorKey = Vendor.VendorKey%4")
                .arg(onHand(sql), sql.whenZero("Product.TaxInv", "'N'", "'Y'"),
                    withAllocated ? QStringLiteral("pAllocated.sAllocated AS Allocated, ")
                                  : QString(),
                    withAllocated ? QStringLiteral(
                        " LEFT JOIN pAllocated ON pAllocated.ProductKey = Product.ProductKey")
                                  : QString()));
    }

} // namespace

// What the counted receipt lines received per purchase-order line. A receipt
// line's Quantity repeats the quantity ordered; ToDayReceiv is what arrived.
QString OnOrdered1(tiz::db::Engine)
{
    return ViewSql::createView("OnOrdered1",
        QStringLiteral(
            "SELECT ReceiverDetail.POrdDetKey, SUM(ReceiverDetail.ToDayReceiv) AS Sum_Quantity "
            "FROM ReceiverDetail WHERE %1 GROUP BY ReceiverDetail.POrdDetKey")
            .arg(ViewSql::counted("ReceiverDetail.Status")));
}

// Still on order per item and line description, from open purchase orders.
QString OnOrder(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    const QString open = stillOpen(sql, "POrderDetail.Quantity", "OnOrdered1.Sum_Quantity");
    return ViewSql::createView("OnOrder",
        QStringLiteral(
            "SELECT POrderDetail.ProductKey, POrderDetail.Description, SUM(%1) AS OnOrde, "
            "SUM(%1 * POrderDetail.UnitPrice) AS Sum_OnOrder "
            "FROM POrderDetail LEFT JOIN OnOrdered1 ON POrderDetail.POrdDetKey = "
            "OnOrdered1.POrdDetKey "
            "WHERE %2 GROUP BY POrderDetail.ProductKey, POrderDetail.Description")
            .arg(open, ViewSql::open("POrderDetail.Status")));
}

// What the counted invoice lines shipped per sales-order line.
QString pAllocated1(tiz::db::Engine)
{
    return ViewSql::createView("pAllocated1",
        QStringLiteral(
            "SELECT InvoiceDetail.OrdDetKey, SUM(InvoiceDetail.Quantity) AS Sum_Quantity "
            "FROM InvoiceDetail WHERE %1 GROUP BY InvoiceDetail.OrdDetKey")
            .arg(ViewSql::counted("InvoiceDetail.Status")));
}

// Promised to customers per item: the counted sales-order lines not yet invoiced.
QString pAllocated(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    const QString open = stillOpen(sql, "OrderDetail.Quantity", "pAllocated1.Sum_Quantity");
    return ViewSql::createView("pAllocated",
        QStringLiteral("SELECT OrderDetail.ProductKey, SUM(%1) AS sAllocated, "
                       "SUM(%1 * OrderDetail.UnitPrice) AS Sum_OnOrder "
                       "FROM OrderDetail LEFT JOIN pAllocated1 ON OrderDetail.InvDetKey = "
                       "pAllocated1.OrdDetKey "
                       "WHERE %2 GROUP BY OrderDetail.ProductKey")
            .arg(open, ViewSql::counted("OrderDetail.Status")));
}

// Received per item: receipts, adjustments and produced assemblies. Arrivals of
// transfers (Transfer above 0) only move stock between locations.
QString PurchasePr(tiz::db::Engine)
{
    return ViewSql::createView("PurchasePr",
        QStringLiteral(
            "SELECT ReceiverDetail.ProductKey, SUM(ReceiverDetail.ToDayReceiv) AS Sum_ToDayReceiv, "
            "SUM(ReceiverDetail.ToDayReceiv * ReceiverDetail.Costs) AS Sum_Paid "
            "FROM ReceiverDetail WHERE %1 AND ReceiverDetail.Transfer = 0 "
            "GROUP BY ReceiverDetail.ProductKey")
            .arg(ViewSql::counted("ReceiverDetail.Status")));
}

// Sold or consumed per item. Lines with a negative InvKey are the outgoing
// lines of transfers, which only move stock, and the component lines of work
// orders, which are used up by the assembly and so count here as they do in
// the stock per location. (The work-order numbers are looked up as one set,
// not once per line.)
QString SalePr(tiz::db::Engine)
{
    return ViewSql::createView("SalePr",
        QStringLiteral(
            "SELECT InvoiceDetail.ProductKey, SUM(InvoiceDetail.Quantity) AS Sum_Quantity, "
            "SUM(InvoiceDetail.Quantity * InvoiceDetail.UnitPrice) AS Sum_Sale "
            "FROM InvoiceDetail WHERE %1 AND (InvoiceDetail.InvKey >= 0 OR InvoiceDetail.InvNomer "
            "IN "
            "(SELECT Invoice.InvNomer FROM Invoice WHERE Invoice.TxnType = 2)) "
            "GROUP BY InvoiceDetail.ProductKey")
            .arg(ViewSql::counted("InvoiceDetail.Status")));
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
            .arg(onHand(sql)));
}

QString Stock(tiz::db::Engine engine)
{
    return stockView("Stock", ViewSql(engine), true);
}

QString Stock2(tiz::db::Engine engine)
{
    return stockView("Stock2", ViewSql(engine), false);
}

} // namespace ModuleSQL
