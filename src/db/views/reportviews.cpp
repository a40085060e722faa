// Rows for printed documents and reports: document lines with a printable
// description, profit, sales, receiving, purchase-order, stock, transfer and
// work-order reports.
#include "db/views/documentsums.h"
#include "db/views/itemstockquery.h"
#include "db/views/locationname.h"
#include "db/views/modulesqlviews.h"
#include "db/views/viewsql.h"

namespace ModuleSQL {

using tiz::LocationName;
using tiz::ViewSql;

namespace {

    // The sales line views share one layout.
    QString salesLines(const QString &name, const QString &lines, const ViewSql &sql)
    {
        // Both InvoiceDetailq and OrderDetailq are built from this one column list, so any change
        // here reaches both views, and both line tables must carry every column it names.
        // DescriptionS is the line's Description combined with its Serial by describedWithSerial.
        return ViewSql::createView(name,
            QStringLiteral(
                "SELECT %1.InvKey, %1.InvDetKey, %1.ProductCode, %1.Description, %1.Taxable, "
                "%1.Quantity, %1.UnitPrice, %1.Extention, %1.ProductKey, %1.InvNomer, %1.Serial, "
                "%2 AS DescriptionS FROM %1")
                .arg(lines, sql.describedWithSerial(lines + ".Description", lines + ".Serial")));
    }

    // On order per item over all its line descriptions.
    QString onOrderPerItem(const ViewSql &sql)
    {
        // Returns a LEFT JOIN fragment, not a view. OnOrder is summed per ProductKey inside the
        // subquery before the join, so an item with several OnOrder rows still yields one Product
        // row. An item with no OnOrder row gets NULL OnOrde, which ReorderReport turns into 0 and
        // InvReport shows as it is. The fragment names Product, so the caller's FROM must already
        // hold Product.
        return QStringLiteral(
            "LEFT JOIN (SELECT OnOrder.ProductKey, %1 AS OnOrde FROM OnOrder "
            "GROUP BY OnOrder.ProductKey) AS ItemOnOrder ON ItemOnOrder.ProductKey = "
            "Product.ProductKey")
            .arg(sql.number("SUM(OnOrder.OnOrde)"));
    }

    // The name the location a line stands at is shown by (the company's own
    // by the company's name); empty for a line at no location.
    QString lineLocation(const ViewSql &sql)
    {
        // Every caller first joins Warehouse on its line's Warehouse key, and this expression is
        // placed after that join. nullAs with '' makes a line at no location yield an empty string
        // instead of NULL.
        return sql.nullAs(LocationName::shownSql(), "''");
    }

} // namespace

QString InvoiceDetailq(tiz::db::Engine engine)
{
    return salesLines("InvoiceDetailq", "InvoiceDetail", ViewSql(engine));
}

QString OrderDetailq(tiz::db::Engine engine)
{
    return salesLines("OrderDetailq", "OrderDetail", ViewSql(engine));
}

// Unlike the sales lines, Extention is computed here as Costs times ToDayReceiv rather than read
// from a column. A NULL in either factor makes it NULL, whereas ReceivReport turns NULL factors
// into 0.
QString ReceiverDetailq(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("ReceiverDetailq",
        QStringLiteral("SELECT ReceiverDetail.RecDetKey, ReceiverDetail.ReceiverNomer, "
                       "ReceiverDetail.ProductCode, "
                       "ReceiverDetail.Description, %1 AS DescriptionS, ReceiverDetail.Taxable, "
                       "ReceiverDetail.ToDayReceiv, ReceiverDetail.Costs, "
                       "%2 AS Extention, ReceiverDetail.Status "
                       "FROM ReceiverDetail")
            .arg(sql.describedWithSerial("ReceiverDetail.Description", "ReceiverDetail.Serial"),
                sql.number("ReceiverDetail.Costs * ReceiverDetail.ToDayReceiv")));
}

// Profit of every invoice and sales-receipt line of a known goods item, the
// invoice discount spread over the line prices.
QString Profit(tiz::db::Engine engine)
{
    // The placeholders are filled in numeric order, not in the order they appear in the text: %8
    // (ProfitProduct) is the last argument, after %7, the goods filter.
    const ViewSql sql(engine);
    const QString subTotal = "Invoice.SubTotal";
    const QString discount = "Invoice.Discount";
    // SalesReal is UnitPrice * SubTotal / (SubTotal - Discount), with divideOrZero guarding a zero
    // denominator. For example, UnitPrice 10, SubTotal 100 and Discount 20 give 10*100/80 = 12.5.
    // The expression is inlined both here and in ProfitProduct, so a change alters both columns.
    const QString salesReal
        = sql.divideOrZero(QStringLiteral("InvoiceDetail.UnitPrice * %1").arg(subTotal),
            QStringLiteral("(%1 - %2)").arg(subTotal, discount));
    // The arg order puts Discount in %2, so the else branch reads UnitPrice * Discount / (Discount
    // - SubTotal). With the same numbers this gives 10*20/(20-100) = -2.5. whenZero on SubTotal -
    // Discount returns 0 when that difference is zero.
    const QString discProduct = sql.whenZero(QStringLiteral("(%1 - %2)").arg(subTotal, discount),
        "0", QStringLiteral("InvoiceDetail.UnitPrice * %2 / (%2 - %1)").arg(subTotal, discount));
    // The INNER JOIN drops lines whose product is missing. Invoice is a LEFT JOIN, but the WHERE
    // test on Invoice.TxnType is not true for NULL, so lines with no matching invoice (joined by
    // InvNomer) drop out as well. TxnType < 2 keeps types 0 and 1 only. ProfitProduct is
    // (SalesReal - YourCost) * Quantity: with YourCost 8 and Quantity 3 that is (12.5-8)*3 = 13.5.
    return ViewSql::createView("Profit",
        QStringLiteral(
            "SELECT %1 AS Location, %2 AS Department, InvoiceDetail.ProductCode, "
            "InvoiceDetail.Description, "
            "InvoiceDetail.Quantity, InvoiceDetail.UnitPrice, %3 AS SalesReal, Product.YourCost, "
            "Invoice.KeyCode AS InvGroup, Invoice.InvNomer, Invoice.Date, Invoice.Discount, "
            "Invoice.SubTotal, "
            "%4 AS CustGroup, %5 AS CustomerName, Customer.CompanyName, %6 AS DiscProduct, "
            "%8 AS ProfitProduct, "
            "InvoiceDetail.Status, "
            "Status.StatusName "
            "FROM InvoiceDetail INNER JOIN Product ON Product.ProductKey = "
            "InvoiceDetail.ProductKey "
            "LEFT JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer "
            "LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey "
            "LEFT JOIN Warehouse ON InvoiceDetail.Warehouse = Warehouse.PKey "
            "LEFT JOIN Status ON InvoiceDetail.Status = Status.StatusCode "
            "WHERE %7 AND Invoice.TxnType < 2")
            .arg(lineLocation(sql), sql.nullAs("Product.KeyCode", "''"),
                sql.number(salesReal), sql.nullAs("Customer.KeyCode", "''"),
                sql.nullAs("Customer.FullName", "''"), sql.number(discProduct),
                ViewSql::carriesGoods("Product.ProdType"),
                sql.number(QStringLiteral("(%1 - Product.YourCost) * InvoiceDetail.Quantity")
                               .arg(salesReal))));
}

// Every sold goods line (not the outgoing lines of transfers and work orders).
QString SalesReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // Lines with a negative InvKey are left out. Because the WHERE clause tests only line columns,
    // a line with no matching invoice stays in the view, with its Invoice, Customer and
    // PaymentTerms columns NULL. CustomerName falls back to the literal 'unknow'.
    return ViewSql::createView("SalesReport",
        QStringLiteral(
            "SELECT InvoiceDetail.ProductKey, InvoiceDetail.ProductCode, InvoiceDetail.Quantity, "
            "InvoiceDetail.Description, InvoiceDetail.UnitPrice, InvoiceDetail.Taxable, "
            "InvoiceDetail.Extention, InvoiceDetail.Serial, %1 AS Location, %2 AS VendorName, "
            "InvoiceDetail.Warranty, ItemType.IType AS IType, %3 AS Department, "
            "InvoiceDetail.InvNomer, "
            "Invoice.Date, %4 AS CustomerName, Customer.CompanyName, %5 AS Saleperson, "
            "Invoice.DateRequired, Invoice.DateShip, %6 AS PaymentTerms, InvoiceDetail.Status, "
            "Status.StatusName, Invoice.TxnType "
            "FROM InvoiceDetail LEFT JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer "
            "LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey "
            "LEFT JOIN Product ON InvoiceDetail.ProductKey = Product.ProductKey "
            "LEFT JOIN Warehouse ON InvoiceDetail.Warehouse = Warehouse.PKey "
            "LEFT JOIN Vendor ON InvoiceDetail.VendorK = Vendor.VendorKey "
            "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey "
            "LEFT JOIN PaymentTerms ON Invoice.TermPkey = PaymentTerms.PKey "
            "LEFT JOIN Status ON InvoiceDetail.Status = Status.StatusCode "
            "WHERE %7 AND InvoiceDetail.InvKey >= 0")
            .arg(lineLocation(sql),
                sql.nullAs("Vendor.FullName", "' '"), sql.nullAs("Product.KeyCode", "' '"),
                sql.nullAs("Customer.FullName", "'unknow'"),
                sql.nullAs("Invoice.Salesperson", "' '"),
                sql.nullAs("PaymentTerms.PaymentTerm", "' '"),
                ViewSql::carriesGoods("InvoiceDetail.ItemType")));
}

// Sales orders with the total of all their invoices, whatever their status.
QString SOrderReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // Passing false to invokedPerOrder is what lets Sold count invoices of every status; OrderSale
    // passes true. Payments and invoices are each summed in their own subquery, so neither sum
    // repeats per row of the other. The PaymentDetailO view must exist before this one is created.
    return ViewSql::createView("SOrderReport",
        QStringLiteral(
            "SELECT SOrder.InvKey, SOrder.InvNomer, SOrder.Date, Customer.CompanyName, "
            "SOrder.Total, "
            "OrderInvoices.Sold, OrderPaid.Paid, %1, SOrder.Customer, "
            "SOrder.KeyCode, "
            "Customer.FullName, SOrder.Discount, SOrder.SubTotal, SOrder.Shipping, SOrder.Tax, "
            "SOrder.Tax2, "
            "SOrder.DateEdit, Users.UserName, SOrder.Status, Status.StatusName "
            "FROM SOrder %2 "
            "LEFT JOIN Customer ON SOrder.Customer = Customer.CustomerKey %3 "
            "LEFT JOIN Users ON SOrder.UserKey = Users.UserKey "
            "LEFT JOIN Status ON SOrder.Status = Status.StatusCode")
            .arg(sql.balanceDue("SOrder.Total", "OrderPaid.Paid"),
                DocumentSums(sql).paid("PaymentDetailO", "OrderPaid", "SOrder.InvKey"),
                DocumentSums(sql).invoicedPerOrder("OrderInvoices", "Sold", false)));
}

QString ReceivReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // Every receipt line is listed, with no status or goods filter. ReceivValue treats a missing
    // ToDayReceiv or ReceivPrice as 0, so the value is 0 rather than NULL. A line whose receipt is
    // missing keeps NULL receipt and vendor columns.
    return ViewSql::createView("ReceivReport",
        QStringLiteral(
            "SELECT ReceiverDetail.ProductKey, ReceiverDetail.ProductCode, "
            "ReceiverDetail.Description, "
            "ReceiverDetail.Quantity, ReceiverDetail.UnitPrice, ReceiverDetail.ToDayReceiv, "
            "ReceiverDetail.Costs, ReceiverDetail.ReceivPrice, Receiver.Vendor, "
            "Vendor.CompanyName, "
            "Vendor.VendorNomer, Receiver.POrdNomer, Receiver.DateReceived, Product.StorageLoc, "
            "Product.KeyCode, Receiver.ReceiverNomer, %1 AS ReceivValue, "
            "Receiver.KeyCode AS ReceivGroup, ReceiverDetail.Serial, ReceiverDetail.Status "
            "FROM ReceiverDetail LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = "
            "Receiver.ReceiverNomer "
            "LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
            "LEFT JOIN Product ON ReceiverDetail.ProductKey = Product.ProductKey")
            .arg(sql.number(
                QStringLiteral("%1 * %2").arg(sql.nullAs("ReceiverDetail.ToDayReceiv", "0"),
                    sql.nullAs("ReceiverDetail.ReceivPrice", "0")))));
}

// Received goods lines: receipts, adjustments and produced assemblies, not the
// arrivals of transfers.
QString ReceivReport2(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // A ReceiverNomer of 'm' or 't' is labelled 'assembly' or 'transfer' in place of a vendor
    // name. Transfer = 0 removes transfer arrival lines, which TransferWarehouse reads with
    // Transfer > 0. A line whose Transfer is NULL also fails this test and is left out. Because of
    // ReceiverDetail.*, any column added to that table appears in this view too.
    return ViewSql::createView("ReceivReport2",
        QStringLiteral(
            "SELECT ReceiverDetail.*, Receiver.Date, Receiver.DateReceived, Receiver.POrdNomer, "
            "Receiver.Salesperson, Receiver.VendorInv, PaymentTerms.PaymentTerm, "
            "(CASE WHEN ReceiverDetail.ReceiverNomer = 'm' THEN 'assembly' "
            "WHEN ReceiverDetail.ReceiverNomer = 't' THEN 'transfer' ELSE Vendor.FullName END) AS "
            "VendorName, "
            "Vendor.VendorNomer, Vendor.CompanyName, JobType.JobType, JobStatus.JobStatus, "
            "Vendor.JobStartDate, Vendor.JobProjectedEndDate, Vendor.JobEndDate, %1 AS Department, "
            "%2 AS ReceivGroup, ItemType.IType AS IType, %3 AS CustomerName, %4 AS Location, "
            "Status.StatusName "
            "FROM ReceiverDetail LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = "
            "Receiver.ReceiverNomer "
            "LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
            "LEFT JOIN Product ON ReceiverDetail.ProductKey = Product.ProductKey "
            "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey "
            "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey "
            "LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey "
            "LEFT JOIN PaymentTerms ON Receiver.TermsKey = PaymentTerms.PKey "
            "LEFT JOIN JobType ON Vendor.JobType = JobType.PKey "
            "LEFT JOIN JobStatus ON Vendor.JobStatus = JobStatus.PKey "
            "LEFT JOIN Status ON ReceiverDetail.Status = Status.StatusCode "
            "WHERE %5 AND ReceiverDetail.Transfer = 0")
            .arg(sql.nullAs("Product.KeyCode", "' '"), sql.nullAs("Receiver.KeyCode", "' '"),
                sql.nullAs("Customer.FullName", "'any '"),
                lineLocation(sql),
                ViewSql::carriesGoods("ReceiverDetail.ItemType")));
}

// Receipts with what the counted applications paid and their purchase order.
QString ReceivListReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // Paid is the same counted-applications sum that ReceivPay uses, so the PaymentDetailVenR view
    // must exist first. POrder is joined by POrdKey, so a receipt without a purchase order gets
    // NULL in POTotal, PODate and DateRequired.
    return ViewSql::createView("ReceivListReport",
        QStringLiteral(
            "SELECT Receiver.ReceiverKey, Receiver.ReceiverNomer, ReceiptPaid.Paid, "
            "Vendor.CompanyName, "
            "Vendor.VendorNomer, Vendor.KeyCode AS VendGroup, Receiver.Total, Receiver.Date, "
            "%1, Receiver.DateReceived, Receiver.Vendor, Receiver.VendorInv, "
            "Receiver.Discount, Receiver.SubTotal, Receiver.Shipping, Receiver.Tax, "
            "Receiver.POrdNomer, "
            "Receiver.KeyCode, Receiver.DateEdit, Users.UserName, POrder.Total AS POTotal, "
            "POrder.Date AS PODate, POrder.DateRequired "
            "FROM Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey %2 "
            "LEFT JOIN POrder ON Receiver.POrdKey = POrder.POrdKey "
            "LEFT JOIN Users ON Receiver.UserKey = Users.UserKey")
            .arg(sql.balanceDue("Receiver.Total", "ReceiptPaid.Paid"),
                DocumentSums(sql).paid(
                    "PaymentDetailVenR", "ReceiptPaid", "Receiver.ReceiverKey")));
}

QString ReceivListReport1(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // No payment sums here; a missing vendor gives empty VendorName and VendGroup rather than
    // NULL.
    return ViewSql::createView("ReceivListReport1",
        QStringLiteral("SELECT Receiver.ReceiverKey, Receiver.ReceiverNomer, Vendor.CompanyName, "
                       "%1 AS VendorName, "
                       "%2 AS VendGroup, Receiver.Total, Receiver.Date, Receiver.DateReceived, "
                       "Receiver.Salesperson, "
                       "Receiver.Vendor, Receiver.VendorInv, Receiver.Discount, Receiver.SubTotal, "
                       "Receiver.Shipping, "
                       "Receiver.Tax, Receiver.POrdNomer, Receiver.KeyCode AS ReceiptGroup, "
                       "Receiver.DateEdit, "
                       "Users.UserName, Receiver.Status, Status.StatusName "
                       "FROM Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
                       "LEFT JOIN Users ON Receiver.UserKey = Users.UserKey "
                       "LEFT JOIN Status ON Receiver.Status = Status.StatusCode")
            .arg(sql.nullAs("Vendor.FullName", "''"), sql.nullAs("Vendor.KeyCode", "''")));
}

// Purchase-order goods lines, once per receipt line that received them (once
// when nothing was received).
QString POrderReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // The LEFT JOIN to ReceiverDetail on POrdDetKey repeats a purchase-order line once per receipt
    // line. Summing Quantity or Extention over this view therefore counts a line received in three
    // parts three times. Each row's ToDayReceiv is the amount of that one receipt line only.
    return ViewSql::createView("POrderReport",
        QStringLiteral(
            "SELECT Product.ProductCode AS BarCode, POrderDetail.ProductCode, "
            "POrderDetail.Description, "
            "POrder.Date, POrder.POrdNomer, Vendor.FullName AS VendorName, Vendor.CompanyName, "
            "POrderDetail.Quantity, POrderDetail.UnitPrice, POrderDetail.Extention, "
            "POrderDetail.Taxable, "
            "ReceiverDetail.ToDayReceiv, %1 AS SerialN, POrderDetail.Warranty, %2 AS Location, "
            "%3 AS CustomerName, %4 AS Department, %5 AS POrdGroup, ItemType.IType AS IType, "
            "Product.ProdType, POrder.DateRequired, Status.StatusName, POrderDetail.Status "
            "FROM POrderDetail LEFT JOIN POrder ON POrderDetail.POrdNomer = POrder.POrdNomer "
            "LEFT JOIN Vendor ON POrder.Vendor = Vendor.VendorKey "
            "LEFT JOIN Product ON POrderDetail.ProductKey = Product.ProductKey "
            "LEFT JOIN ReceiverDetail ON ReceiverDetail.POrdDetKey = POrderDetail.POrdDetKey "
            "LEFT JOIN Warehouse ON POrderDetail.Warehouse = Warehouse.PKey "
            "LEFT JOIN Customer ON POrderDetail.Customer = Customer.CustomerKey "
            "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey "
            "LEFT JOIN Status ON POrderDetail.Status = Status.StatusCode "
            "WHERE %6")
            .arg(sql.nullAs("POrderDetail.Serial", "''"),
                lineLocation(sql),
                sql.nullAs("Customer.FullName", "' '"), sql.nullAs("Product.KeyCode", "' '"),
                sql.nullAs("POrder.KeyCode", "' '"), ViewSql::carriesGoods("Product.ProdType")));
}

// Inventory valuation: one row per stock item, its stock valued as its
// rows value it (the Stock view's Sum_Paid while all of it is on hand).
QString InvReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // CostValue comes from stockValue applied to the item's on-hand figure, received quantity,
    // Sum_Paid and YourCost. SalesValue is SalesPrice (0 when NULL) times OnHand, so it is NULL
    // for an item with no ProdOnHand row. The pAllocated, ProdOnHand and OnOrder views must be
    // created before this one.
    return ViewSql::createView("InvReport",
        QStringLiteral(
            "SELECT Product.ProductKey, Product.ProductCode, Product.FullName, "
            "Product.InvDescription, "
            "Product.SalesPrice, Product.YourCost, Product.StorageLoc, Product.ListPrice, "
            "Users.UserName, "
            "Product.DateEdit, ProdOnHand.OnHand, ProdOnHand.Sum_Paid, ProdOnHand.Sum_Sale, "
            "Product.KeyCode, "
            "Product.TaxInv, %1 AS CostValue, ItemOnOrder.OnOrde, "
            "pAllocated.sAllocated, "
            "%2 AS SalesValue, Product.ProdType, ItemType.IType AS IType "
            "FROM Product %3 "
            "LEFT JOIN pAllocated ON pAllocated.ProductKey = Product.ProductKey "
            "LEFT JOIN ProdOnHand ON ProdOnHand.ProductKey = Product.ProductKey "
            "LEFT JOIN Users ON Product.UserKey = Users.UserKey "
            "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey "
            "WHERE %4")
            .arg(sql.stockValue(QStringLiteral("ProdOnHand.OnHand"), QStringLiteral("ProdOnHand.Sum_ToDayReceiv"),
                     QStringLiteral("ProdOnHand.Sum_Paid"), QStringLiteral("Product.YourCost")),
                sql.number(sql.nullAs("Product.SalesPrice", "0") + " * ProdOnHand.OnHand"),
                onOrderPerItem(sql), ViewSql::isStockKind("Product.ProdType")));
}

// Reorder list: one row per stock item. Its on-hand figure is the stock
// figures' own (the item's flags decide what counts).
QString ReorderReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // The on-hand figure is built from received quantities in PurchasePr and sold quantities in
    // SalePr by OnHandOfSums, which applies the item's own flags. This view reads the purchase and
    // sale sums directly rather than going through ProdOnHand.
    const QString onHand = OnHandOfSums(engine, QStringLiteral("Product"), QStringLiteral("PurchasePr.Sum_ToDayReceiv"),
                                        QStringLiteral("SalePr.Sum_Quantity"));
    const QString onOrder = sql.nullAs("ItemOnOrder.OnOrde", "0");
    const QString cost = sql.nullAs("Product.YourCost", "0");
    // Reorder is TargetQuantity minus on hand minus on order, and is not clamped. With target 50,
    // on hand 12 and on order 10 it is 28, and with cost 4 ReorderAmount is 112. An item above its
    // target shows a negative Reorder.
    const QString reorder = QStringLiteral("(Product.TargetQuantity - %1 - %2)").arg(onHand, onOrder);
    // Overstock is on hand minus MaxQuantity: on hand 12 with max 10 gives 2, and with cost 4
    // OverstockAmount is 8. Below the maximum it is negative.
    const QString overstock = QStringLiteral("(%1 - Product.MaxQuantity)").arg(onHand);
    // The multi-argument arg fills %1 to %9 and leaves %10 as a two-digit placeholder. The second
    // arg call then fills %10 with the stock-kind filter. Adding an argument to the first call
    // would need the same split. Tax is 'N' when Product.TaxPO is zero and 'Y' otherwise.
    return ViewSql::createView("ReorderReport",
        QStringLiteral(
            "SELECT Product.KeyCode AS Department, Product.ProductCode, Product.FullName AS "
            "ItemName, "
            "Product.InvDescription, Product.PODescription, Product.SalesPrice, Product.YourCost, "
            "Product.ListPrice, %1 AS OnHand, %3 AS Tax, %4 AS OnOrdered, "
            "Product.MinQuantity, "
            "Product.MaxQuantity, Product.TargetQuantity, %5 AS Reorder, %6 AS ReorderAmount, "
            "%7 AS Overstock, %2 AS OverstockAmount, %8 AS PrefVendor, ItemType.IType AS "
            "IType "
            "FROM Product LEFT JOIN PurchasePr ON PurchasePr.ProductKey = Product.ProductKey "
            "LEFT JOIN SalePr ON SalePr.ProductKey = Product.ProductKey %9 "
            "LEFT JOIN Vendor ON Product.PrefVendorKey = Vendor.VendorKey "
            "LEFT JOIN ItemType ON Product.ProdType = ItemType.PKey "
            "WHERE %10")
            .arg(onHand, sql.number(cost + " * " + overstock),
                sql.whenZero("Product.TaxPO", "'N'", "'Y'"), sql.number(onOrder),
                sql.number(reorder), sql.number(cost + " * " + reorder), sql.number(overstock),
                sql.nullAs("Vendor.FullName", "''"), onOrderPerItem(sql))
            .arg(ViewSql::isStockKind("Product.ProdType")));
}

// The destination location of each transfer, from its arrival lines, by the
// name it is shown by (once per name).
QString TransferWarehouse(tiz::db::Engine engine)
{
    // Transfer holds the transfer's InvKey, which TransferReport joins on. DISTINCT collapses
    // lines at the same shown name, but a transfer whose arrival lines stand at two locations
    // keeps two rows, and TransferReport then repeats each of its lines once per name. This view
    // must be created before TransferReport.
    return ViewSql::createView("TransferWarehouse",
        QStringLiteral("SELECT DISTINCT %1 AS FullName, ReceiverDetail.Transfer "
                       "FROM ReceiverDetail LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey "
                       "WHERE ReceiverDetail.Transfer > 0")
            .arg(lineLocation(ViewSql(engine))));
}

QString TransferReport(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    // TxnType = 3 keeps transfers only. LocationS is the outgoing line's own location and
    // LocationD is the arrival name from TransferWarehouse, empty when none is found. Status and
    // StatusName here come from the transfer header, not from the line.
    return ViewSql::createView("TransferReport",
        QStringLiteral(
            "SELECT InvoiceDetail.ProductKey, InvoiceDetail.ProductCode, "
            "InvoiceDetail.Description, "
            "InvoiceDetail.Taxable, InvoiceDetail.Quantity, InvoiceDetail.UnitPrice, "
            "InvoiceDetail.Extention, "
            "%1 AS LocationS, %2 AS LocationD, Invoice.Salesperson, Invoice.Date, "
            "Invoice.InvNomer, "
            "InvoiceDetail.Serial, %3 AS Department, %4 AS TransferGroup, Invoice.DateRequired, "
            "Invoice.Status, Status.StatusName "
            "FROM InvoiceDetail LEFT JOIN Invoice ON InvoiceDetail.InvNomer = Invoice.InvNomer "
            "LEFT JOIN Warehouse ON InvoiceDetail.Warehouse = Warehouse.PKey "
            "LEFT JOIN Product ON InvoiceDetail.ProductKey = Product.ProductKey "
            "LEFT JOIN Status ON Invoice.Status = Status.StatusCode "
            "LEFT JOIN TransferWarehouse ON Invoice.InvKey = TransferWarehouse.Transfer "
            "WHERE Invoice.TxnType = 3 AND %5")
            .arg(lineLocation(sql),
                sql.nullAs("TransferWarehouse.FullName", "''"), sql.nullAs("Product.KeyCode", "''"),
                sql.nullAs("Invoice.KeyCode", "''"),
                ViewSql::carriesGoods("InvoiceDetail.ItemType")));
}

// The assembly each work order produced.
QString WorkOrderReport(tiz::db::Engine engine)
{
    // The produced assembly's receipt line is found through Invoice.OrdKey, which here holds
    // ReceiverDetail.RecDetKey. TxnType = 2 keeps work orders and drops receipt lines with no
    // matching invoice. Amount is ToDayReceiv * UnitPrice and is NULL when either factor is NULL.
    return ViewSql::createView("WorkOrderReport",
        QStringLiteral(
            "SELECT Invoice.Date, Invoice.InvNomer, Invoice.KeyCode, ReceiverDetail.ProductKey, "
            "ReceiverDetail.ProductCode, "
            "ReceiverDetail.Description, ReceiverDetail.ToDayReceiv, ReceiverDetail.UnitPrice, "
            "%1 AS Amount, Invoice.SubTotal, "
            "ReceiverDetail.Customer, "
            "Customer.FullName AS CustomerName, ReceiverDetail.Warehouse, %2 AS Location, "
            "ReceiverDetail.Serial, ReceiverDetail.Warranty, ReceiverDetail.Status, "
            "Status.StatusName, "
            "Users.UserName, "
            "Invoice.DateEdit "
            "FROM ReceiverDetail LEFT JOIN Invoice ON ReceiverDetail.RecDetKey = Invoice.OrdKey "
            "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey "
            "LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey "
            "LEFT JOIN Users ON Invoice.UserKey = Users.UserKey "
            "LEFT JOIN Status ON Invoice.Status = Status.StatusCode "
            "WHERE Invoice.TxnType = 2")
            .arg(ViewSql(engine).number("ReceiverDetail.ToDayReceiv * ReceiverDetail.UnitPrice"),
                lineLocation(ViewSql(engine))));
}

} // namespace ModuleSQL
