// Payment applications and the paid amount and open balance of documents.
// Where a document has several applications (or several invoices or
// receipts), each side is summed in its own subquery before it is joined, so
// that no sum is repeated once per row of another side.
#include "db/views/documentsums.h"
#include "db/views/modulesqlviews.h"
#include "db/views/viewsql.h"

namespace ModuleSQL {

using tiz::ViewSql;

namespace {

    // The application lines of one kind of document that count.
    QString countedApplications(const QString &name, const QString &lineTable, const QString &kind)
    {
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1.* FROM %1 WHERE %1.Payment = '%2' AND %3")
                .arg(lineTable, kind, ViewSql::counted(lineTable + ".Status")));
    }

    // The sales-order list rows; shippedName names the invoiced sum.
    QString salesOrderBalance(const QString &name, const ViewSql &sql, const QString &shippedName,
        const QStringList &trailingColumns)
    {
        return ViewSql::createView(name,
            QStringLiteral("SELECT SOrder.InvKey, SOrder.InvNomer, SOrder.Date, Customer.FullName, "
                           "SOrder.Total, "
                           "%1 AS %2, OrderPaid.Paid, %3, %4 "
                           "FROM SOrder %5 "
                           "LEFT JOIN Customer ON SOrder.Customer = Customer.CustomerKey %6 "
                           "LEFT JOIN Status ON SOrder.Status = Status.StatusCode")
                .arg(sql.number(sql.nullAs("OrderInvoices.Shipped", "0")), shippedName,
                    sql.balanceDue("SOrder.Total", "OrderPaid.Paid"), trailingColumns.join(", "),
                    DocumentSums(sql).paid("PaymentDetailO", "OrderPaid", "SOrder.InvKey"),
                    DocumentSums(sql).invoicedPerOrder("OrderInvoices", "Shipped", true)));
    }

    // What differs between customer and vendor payments in the payment lists.
    struct PaymentSide
    {
        QString payments; // Payment / PaymentVen
        QString applications; // PaymentDetail / PaymentDetailVen
        QString party; // Customer / Vendor
        QString partyKey; // CustomerKey / VendorKey
        QString partyNumber; // CustomNomer / VendorNomer
    };

    const PaymentSide customerPayments { "Payment", "PaymentDetail", "Customer", "CustomerKey",
        "CustomNomer" };
    const PaymentSide vendorPayments { "PaymentVen", "PaymentDetailVen", "Vendor", "VendorKey",
        "VendorNomer" };

    QString partyJoin(const PaymentSide &side)
    {
        return QStringLiteral("LEFT JOIN %1 ON %2.Customer = %1.%3")
            .arg(side.party, side.payments, side.partyKey);
    }

    // One row per payment with the sum of its applications. middleColumns sit
    // between ApplyAmount and PaymentKind (their order differs per side).
    QString paymentWithApplied(const QString &name, const ViewSql &sql, const PaymentSide &side,
        const QString &middleColumns)
    {
        const QString p = side.payments;
        return ViewSql::createView(name,
            QStringLiteral(
                "SELECT %1.PaymentKey AS InvKey, %1.PaymentNomer AS InvNomer, %1.Date, "
                "%1.Customer, "
                "%2.CompanyName, %2.%3, %1.PaidAmount AS Total, Applied.ApplyAmount, %4, "
                "%1.PaymentKind, %1.DatePaid, Users.UserName, %1.DateEdit "
                "FROM %1 LEFT JOIN (SELECT %5.PaymentNomer, %7 AS ApplyAmount FROM %5 "
                "GROUP BY %5.PaymentNomer) AS Applied ON Applied.PaymentNomer = %1.PaymentNomer "
                "%6 LEFT JOIN Users ON %1.UserKey = Users.UserKey")
                .arg(p, side.party, side.partyNumber, middleColumns, side.applications,
                    partyJoin(side), sql.moneySum(side.applications + ".PaidAmount")));
    }

    // One short list row per payment.
    QString paymentListRow(const QString &name, const PaymentSide &side, const QString &keyColumns,
        const QString &nameColumn, const QString &totalColumn)
    {
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1, %2.Date, %3, %4 AS Total, %2.KeyCode, Status.StatusName "
                           "FROM %2 %5 LEFT JOIN Status ON %2.Status = Status.StatusCode")
                .arg(keyColumns, side.payments, nameColumn, totalColumn, partyJoin(side)));
    }

} // namespace

QString PaymentDetaili(tiz::db::Engine)
{
    return countedApplications("PaymentDetaili", "PaymentDetail", "Invoice");
}

// Applications of every status, summed per invoice.
QString PaymentDetaili2(tiz::db::Engine engine)
{
    return ViewSql::createView("PaymentDetaili2",
        QStringLiteral("SELECT PaymentDetail.InvKey, %1 AS Paid FROM PaymentDetail "
                       "WHERE PaymentDetail.Payment = 'Invoice' GROUP BY PaymentDetail.InvKey")
            .arg(ViewSql(engine).moneySum("PaymentDetail.PaidAmount")));
}

QString PaymentDetailO(tiz::db::Engine)
{
    return countedApplications("PaymentDetailO", "PaymentDetail", "Order");
}

QString PaymentDetailVenO(tiz::db::Engine)
{
    return countedApplications("PaymentDetailVenO", "PaymentDetailVen", "POrder");
}

QString PaymentDetailVenR(tiz::db::Engine)
{
    return countedApplications("PaymentDetailVenR", "PaymentDetailVen", "Receive");
}

// Counted invoices (not sales receipts, work orders or transfers) with what
// the counted applications paid.
QString InvPay(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("InvPay",
        QStringLiteral(
            "SELECT Invoice.InvKey, Invoice.InvNomer, InvoicePaid.Paid, %1 AS CustomerName, "
            "Customer.CompanyName, %2 AS CustGroup, Invoice.Total, %3, Invoice.Date, "
            "Invoice.Customer, "
            "Invoice.KeyCode, Invoice.Discount, Invoice.SubTotal, Invoice.Shipping, "
            "Invoice.TaxRate, "
            "Invoice.Tax, Invoice.OrdNomer, Invoice.TaxRate2, Invoice.Tax2, Users.UserName, "
            "Invoice.DateEdit, Status.StatusName "
            "FROM Invoice %4 "
            "LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey "
            "LEFT JOIN Users ON Invoice.UserKey = Users.UserKey "
            "LEFT JOIN Status ON Invoice.Status = Status.StatusCode "
            "WHERE Invoice.TxnType = 0 AND %5")
            .arg(sql.nullAs("Customer.FullName", "' '"), sql.nullAs("Customer.KeyCode", "' '"),
                sql.balanceDue("Invoice.Total", "InvoicePaid.Paid"),
                DocumentSums(sql).paid("PaymentDetaili", "InvoicePaid", "Invoice.InvKey"),
                ViewSql::counted("Invoice.Status")));
}

// Every invoice of every kind, paid by the applications with status 0 or
// empty; an invoice whose applications all carry another status drops out.
QString InvPay0(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("InvPay0",
        QStringLiteral(
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, "
            "Customer.CompanyName, "
            "%1, Invoice.Total, InvoicePaid.Paid, Invoice.KeyCode, Invoice.OrdNomer "
            "FROM Invoice %2 "
            "LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey "
            "WHERE InvoicePaid.InvKey IS NOT NULL OR NOT EXISTS "
            "(SELECT 1 FROM PaymentDetaili WHERE PaymentDetaili.InvKey = Invoice.InvKey)")
            .arg(sql.balanceDue("Invoice.Total", "InvoicePaid.Paid"),
                DocumentSums(sql).paid("PaymentDetaili", "InvoicePaid", "Invoice.InvKey",
                    ViewSql::open("PaymentDetaili.Status"))));
}

// Every Invoice row (invoices, sales receipts, work orders, transfers).
QString InvPay2(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("InvPay2",
        QStringLiteral(
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, "
            "Customer.FullName, "
            "%1, Invoice.Total, PaymentDetaili2.Paid, Invoice.KeyCode, Invoice.OrdNomer, "
            "Status.StatusName, Invoice.Status, Invoice.TxnType "
            "FROM Invoice LEFT JOIN PaymentDetaili2 ON PaymentDetaili2.InvKey = Invoice.InvKey "
            "LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey "
            "LEFT JOIN Status ON Invoice.Status = Status.StatusCode")
            .arg(sql.balanceDue("Invoice.Total", "PaymentDetaili2.Paid")));
}

QString InvPay3(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("InvPay3",
        QStringLiteral(
            "SELECT Invoice.InvKey, Invoice.InvNomer, %1 AS CustomerName, Customer.CompanyName, "
            "%2 AS CustGroup, Invoice.Total, Invoice.Date, Invoice.DateRequired, Invoice.Customer, "
            "Invoice.Salesperson, Invoice.KeyCode, Invoice.Discount, Invoice.SubTotal, "
            "Invoice.Shipping, "
            "Invoice.TaxRate, Invoice.Tax, Invoice.OrdNomer, Invoice.TaxRate2, Invoice.Tax2, "
            "Users.UserName, Invoice.DateEdit, Status.StatusName "
            "FROM Invoice LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey "
            "LEFT JOIN Users ON Invoice.UserKey = Users.UserKey "
            "LEFT JOIN Status ON Invoice.Status = Status.StatusCode "
            "WHERE Invoice.TxnType = 0 AND %3")
            .arg(sql.nullAs("Customer.FullName", "' '"), sql.nullAs("Customer.KeyCode", "' '"),
                ViewSql::counted("Invoice.Status")));
}

QString PaymentApply(tiz::db::Engine engine)
{
    return paymentWithApplied(
        "PaymentApply", ViewSql(engine), customerPayments, "Payment.Deposit, Payment.KeyCode");
}

QString PaymentApply0(tiz::db::Engine)
{
    return paymentListRow("PaymentApply0", customerPayments,
        "Payment.PaymentKey AS InvKey, Payment.PaymentNomer AS InvNomer", "Customer.FullName",
        "Payment.PaidAmount");
}

QString PaymentApply02(tiz::db::Engine)
{
    return paymentListRow("PaymentApply02", customerPayments,
        "Payment.PaymentKey AS InvKey, Payment.PaymentNomer AS InvNomer",
        "Customer.FullName AS Customer_Name", "Payment.Total");
}

// Sales orders with the total of their invoices of status 0.
QString OrderSale(tiz::db::Engine engine)
{
    return salesOrderBalance("OrderSale", ViewSql(engine), "Sold",
        { "SOrder.Customer", "SOrder.KeyCode", "Customer.CustomNomer", "Status.StatusName",
            "SOrder.Status" });
}

QString OrderSale0(tiz::db::Engine engine)
{
    return salesOrderBalance(
        "OrderSale0", ViewSql(engine), "Shipped", { "SOrder.KeyCode", "Status.StatusName" });
}

namespace {

    // OrderSale0's rows for the first `rows` orders of `orderBy` among those
    // `orders` keeps, each order's sums looked up by its key. `invoices`
    // narrows the invoices looked up (the planner's statistics may say every
    // invoice has the same order key, 0, and then it reads them all per order).
    QString salesOrderFirstRows(const ViewSql &sql, const QString &orders, const QString &invoices,
        const QString &orderBy, int rows)
    {
        const QString shipped = sql.moneySum("CASE WHEN Invoice.Status = 0 THEN Invoice.Total ELSE 0 END");
        const QString paid = sql.moneySum("PaymentDetailO.PaidAmount");
        return QStringLiteral(
            "SELECT SOrder.InvKey, SOrder.InvNomer, SOrder.Date, Customer.FullName, SOrder.Total, "
            "%1 AS Shipped, SOrder.PaidOnOrder AS Paid, %2, SOrder.KeyCode, Status.StatusName "
            "FROM (SELECT SOrder.*, (SELECT %3 FROM Invoice WHERE Invoice.OrdKey = SOrder.InvKey%4) AS ShippedOnOrder, "
            "(SELECT %5 FROM PaymentDetailO WHERE PaymentDetailO.InvKey = SOrder.InvKey) AS PaidOnOrder "
            "FROM (SELECT * FROM SOrder WHERE %6 ORDER BY %7 LIMIT %8) SOrder) SOrder "
            "LEFT JOIN Customer ON SOrder.Customer = Customer.CustomerKey "
            "LEFT JOIN Status ON SOrder.Status = Status.StatusCode")
            .arg(sql.number(sql.nullAs("SOrder.ShippedOnOrder", "0")),
                sql.balanceDue("SOrder.Total", "SOrder.PaidOnOrder"), shipped, invoices, paid, orders, orderBy,
                QString::number(rows));
    }

} // namespace

QString OrderSale0FirstRows(tiz::db::Engine engine, const QString &orderBy, int rows)
{
    // The orders are chosen first and each one's sums looked up by its key:
    // the view sums every invoice and application before its first row. An
    // order's invoices carry its key, which is above 0 but for orders
    // brought in with keys of 0 or below, looked up apart.
    const ViewSql sql(engine);
    return QStringLiteral("SELECT * FROM (%1 UNION ALL %2) OrderSale0 ORDER BY %3 LIMIT %4")
        .arg(salesOrderFirstRows(sql, "SOrder.InvKey > 0", " AND Invoice.OrdKey > 0", orderBy, rows),
            salesOrderFirstRows(sql, "SOrder.InvKey <= 0", "", orderBy, rows), orderBy, QString::number(rows));
}

QString PaymentAppVen(tiz::db::Engine engine)
{
    return paymentWithApplied(
        "PaymentAppVen", ViewSql(engine), vendorPayments, "PaymentVen.KeyCode, PaymentVen.Deposit");
}

QString PaymentAppVen0(tiz::db::Engine)
{
    return paymentListRow("PaymentAppVen0", vendorPayments,
        "PaymentVen.PaymentKey AS InvKey, PaymentVen.PaymentNomer AS InvNomer", "Vendor.FullName",
        "PaymentVen.PaidAmount");
}

QString PaymentAppVen02(tiz::db::Engine)
{
    return paymentListRow("PaymentAppVen02", vendorPayments,
        "PaymentVen.PaymentKey, PaymentVen.PaymentNomer", "Vendor.FullName", "PaymentVen.Total");
}

// Purchase orders with what was paid on them and the total of their receipts
// (any status).
QString POrderPay(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("POrderPay",
        QStringLiteral(
            "SELECT POrder.POrdKey AS InvKey, POrder.POrdNomer AS InvNomer, POrder.Date, "
            "POrder.DateRequired, %1 AS VendorName, %2, POrder.Total, OrderPaid.Paid, "
            "OrderReceipts.Received, POrder.KeyCode, POrder.Vendor AS Customer, POrder.Discount, "
            "POrder.SubTotal, POrder.Shipping, POrder.Tax, POrder.Tax2, Users.UserName, "
            "POrder.DateEdit, "
            "%3 AS ShipMeth, %4 AS PaymentTerms, Vendor.CompanyName, Status.StatusName, "
            "POrder.Status "
            "FROM POrder %5 "
            "LEFT JOIN Vendor ON POrder.Vendor = Vendor.VendorKey "
            "LEFT JOIN (SELECT Receiver.POrdKey, %6 AS Received FROM Receiver "
            "GROUP BY Receiver.POrdKey) AS OrderReceipts ON OrderReceipts.POrdKey = POrder.POrdKey "
            "LEFT JOIN Users ON POrder.UserKey = Users.UserKey "
            "LEFT JOIN ShipMethod ON POrder.ShipMethod = ShipMethod.PKey "
            "LEFT JOIN PaymentTerms ON POrder.TermPkey = PaymentTerms.PKey "
            "LEFT JOIN Status ON POrder.Status = Status.StatusCode")
            .arg(sql.nullAs("Vendor.FullName", "' '"),
                sql.balanceDue("POrder.Total", "OrderPaid.Paid"),
                sql.nullAs("ShipMethod.ShippingMethod", "' '"),
                sql.nullAs("PaymentTerms.PaymentTerm", "' '"),
                DocumentSums(sql).paid("PaymentDetailVenO", "OrderPaid", "POrder.POrdKey"),
                sql.moneySum("Receiver.Total")));
}

// Receipts and adjustments with what the counted applications paid.
QString ReceivPay(tiz::db::Engine engine)
{
    const ViewSql sql(engine);
    return ViewSql::createView("ReceivPay",
        QStringLiteral(
            "SELECT Receiver.ReceiverKey AS InvKey, Receiver.ReceiverNomer AS InvNomer, "
            "Receiver.Date, "
            "Vendor.FullName, Receiver.Total, ReceiptPaid.Paid, Receiver.Vendor AS Customer, "
            "Receiver.KeyCode, %1, Status.StatusName, Receiver.TxnType, Receiver.Status "
            "FROM Receiver %2 "
            "LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
            "LEFT JOIN Status ON Receiver.Status = Status.StatusCode")
            .arg(sql.balanceDue("Receiver.Total", "ReceiptPaid.Paid"),
                DocumentSums(sql).paid(
                    "PaymentDetailVenR", "ReceiptPaid", "Receiver.ReceiverKey")));
}

QString ReceivPay1(tiz::db::Engine)
{
    return ViewSql::createView("ReceivPay1",
        "SELECT Receiver.ReceiverKey AS InvKey, Receiver.ReceiverNomer AS InvNomer, Receiver.Date, "
        "Vendor.FullName, "
        "Receiver.Total, Receiver.Vendor AS Customer, Receiver.KeyCode, Status.StatusName, "
        "Receiver.DateReceived, "
        "Receiver.TxnType, Receiver.Status "
        "FROM Receiver LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
        "LEFT JOIN Status ON Receiver.Status = Status.StatusCode");
}

} // namespace ModuleSQL
