/*
 * Holds the hand-written SQL that each view is measured against, and the counters that report such
 * a comparison. The by-hand queries are assembled at compile time from macro fragments: each
 * per-item or per-customer sum is taken once in a grouped derived table and left-joined to the
 * master table, so a row with no lines still appears, with Null sums. viewYardsticks pairs each
 * view name with its query, plus a second form for SQLite where one is given. handWrittenOnHand
 * and handWrittenStockFirstRows build their text at run time from a column or ordering that the
 * caller supplies.
 */
#include "support/scaleyardsticks.h"

#include <benchmark/benchmark.h>

namespace tiz::bench {

namespace {

// Received and sold per item, grouped once (the sums a stock figure needs).
#define TIZ_RECEIVED                                                                               \
    "(SELECT ProductKey, SUM(ToDayReceiv) AS Quantity, SUM(ToDayReceiv * Costs) AS Paid "         \
    "FROM ReceiverDetail WHERE (Status < 2 OR Status IS NULL) AND Transfer = 0 GROUP BY ProductKey)"
// Invoice lines counted here have status 0, 1 or Null, and either an InvKey of 0 or more or an
// InvNomer belonging to an invoice of TxnType 2; quantity and quantity times unit price are summed
// per item.
#define TIZ_SOLD                                                                                   \
    "(SELECT ProductKey, SUM(Quantity) AS Quantity, SUM(Quantity * UnitPrice) AS Sale "            \
    "FROM InvoiceDetail WHERE (Status < 2 OR Status IS NULL) AND (InvKey >= 0 OR InvNomer IN "     \
    "(SELECT InvNomer FROM Invoice WHERE TxnType = 2)) GROUP BY ProductKey)"
// Still to ship per item: only order lines are looked up among the invoice
// lines (OrdDetKey above 0).
#define TIZ_ALLOCATED                                                                              \
    "(SELECT o.ProductKey, SUM(CASE WHEN COALESCE(o.Quantity, 0) - COALESCE(c.Quantity, 0) < 0 "  \
    "THEN 0 ELSE COALESCE(o.Quantity, 0) - COALESCE(c.Quantity, 0) END) AS Quantity "              \
    "FROM OrderDetail o LEFT JOIN (SELECT OrdDetKey, SUM(Quantity) AS Quantity FROM InvoiceDetail " \
    "WHERE OrdDetKey > 0 AND (Status < 2 OR Status IS NULL) GROUP BY OrdDetKey) c "                 \
    "ON c.OrdDetKey = o.InvDetKey WHERE o.Status < 2 OR o.Status IS NULL GROUP BY o.ProductKey)"
// Received minus sold, with a missing sum counted as 0. A NonStock other than 0 drops the received
// side, and a NonDepleting other than 0 drops the sold side: received 40, sold 12 and NonDepleting
// 1 give 40. It names p, r and s, so every query using it must join under those aliases.
#define TIZ_ON_HAND                                                                                \
    "CASE WHEN p.NonStock = 0 THEN COALESCE(r.Quantity, 0) ELSE 0 END - "                          \
    "CASE WHEN p.NonDepleting = 0 THEN COALESCE(s.Quantity, 0) ELSE 0 END"

// Every product with the three grouped sums, each joined once. Allocated clamps each order line at
// 0 before summing, so a line ordered 3 and invoiced 5 adds 0, not -2. differenceBetween compares
// columns by position, so this column order is the order that gets checked.
const char *const stockByHand
    = "SELECT p.ProductKey, p.FullName, p.InvDescription, p.SalesPrice, p.ListPrice, p.YourCost, " TIZ_ON_HAND
      ", t.IType, p.KeyCode, r.Quantity, s.Quantity, r.Paid, s.Sale, "
      "CASE WHEN p.TaxInv = 0 THEN 'N' ELSE 'Y' END, p.ProductCode, p.PODescription, p.StorageLoc, "
      "p.Adjust, p.BarCode, p.Serial, p.MinQuantity, p.MaxQuantity, p.TargetQuantity, p.Weight, "
      "v.FullName, a.Quantity, p.ProdType, p.PrintItemsGroup, p.ListID "
      "FROM Product p LEFT JOIN " TIZ_RECEIVED " r ON r.ProductKey = p.ProductKey "
      "LEFT JOIN " TIZ_SOLD " s ON s.ProductKey = p.ProductKey "
      "LEFT JOIN ItemType t ON p.ProdType = t.PKey LEFT JOIN Vendor v ON p.PrefVendorKey = v.VendorKey "
      "LEFT JOIN " TIZ_ALLOCATED " a ON a.ProductKey = p.ProductKey";

// Only the key, the received and sold sums and the on-hand figure.
const char *const onHandByHand = "SELECT p.ProductKey, r.Quantity, r.Paid, s.Quantity, s.Sale, " TIZ_ON_HAND
                                 " FROM Product p LEFT JOIN " TIZ_RECEIVED " r ON r.ProductKey = p.ProductKey "
                                 "LEFT JOIN " TIZ_SOLD " s ON s.ProductKey = p.ProductKey";

// Billed and paid per customer, each summed once over its own table.
#define TIZ_BILLED_WHERE(type)                                                                     \
    "(SELECT Customer AS CustomerKey, SUM(Total) AS Total FROM Invoice "                           \
    "WHERE (Status = 0 OR Status IS NULL) AND " type " = 0 GROUP BY Customer)"
// Invoices of TxnType 0 with status 0 or Null, summed per customer.
#define TIZ_BILLED TIZ_BILLED_WHERE("TxnType")
// On the file engine the type is kept from leading the way: nearly every
// invoice has type 0, and the customer index holds every column of the sum.
#define TIZ_BILLED_FILE TIZ_BILLED_WHERE("+TxnType")
// Only status 0 or Null counts here, as for billed, whereas the item sums above also take status
// 1.
#define TIZ_PAID                                                                                   \
    "(SELECT Customer AS CustomerKey, SUM(PaidAmount) AS Paid FROM Payment "                       \
    "WHERE Status = 0 OR Status IS NULL GROUP BY Customer)"

// Balance is billed minus paid with a missing sum as 0, rounded to 4 places through NUMERIC and
// returned as DOUBLE PRECISION: billed 120.5 and paid 20.123456 give 100.3765. The billed argument
// chooses the plain or the file-engine form.
#define TIZ_BALANCE_BY_HAND(billed)                                                                \
    "SELECT c.CustomerKey, c.FullName, c.CompanyName, c.Phone1, b.Total, pd.Paid, "                \
    "CAST(ROUND(CAST(COALESCE(b.Total, 0) - COALESCE(pd.Paid, 0) AS NUMERIC), 4) AS DOUBLE PRECISION), " \
    "c.KeyCode, c.BillingAddress1, c.BillingAddress2, c.BillingAddress3, c.BillingAddress4, c.Email, " \
    "c.CustomerType, c.PaymentTerm, u.UserName, c.DateEdit, c.Web "                                \
    "FROM Customer c LEFT JOIN " billed " b ON b.CustomerKey = c.CustomerKey "                     \
    "LEFT JOIN " TIZ_PAID " pd ON pd.CustomerKey = c.CustomerKey "                                 \
    "LEFT JOIN Users u ON c.UserKey = u.UserKey"
// Both forms differ only in the billed subquery; handWrittenFor hands the second one to SQLite
// alone.
const char *const balanceByHand = TIZ_BALANCE_BY_HAND(TIZ_BILLED);
const char *const balanceByHandFile = TIZ_BALANCE_BY_HAND(TIZ_BILLED_FILE);

// Billed totals without payments; a Hold of 0 shows 'No', and any other value shows 'Yes'.
#define TIZ_BILLED_BY_HAND(billed)                                                                 \
    "SELECT c.CustomerKey, c.FullName, c.CompanyName, c.Phone1, b.Total, t.FullName, c.Email, c.FirstName, " \
    "c.LastName, c.Fax, c.Contact, c.BillingCity, c.BillingState, c.BillingCountry, "              \
    "CASE WHEN c.Hold = 0 THEN 'No' ELSE 'Yes' END, c.CreditLimit, c.JobStartDate, c.JobProjectedEndDate, " \
    "c.JobEndDate FROM Customer c LEFT JOIN " billed " b ON b.CustomerKey = c.CustomerKey "       \
    "LEFT JOIN CustomerType t ON c.CustomerType = t.PKey"
const char *const billedByHand = TIZ_BILLED_BY_HAND(TIZ_BILLED);
const char *const billedByHandFile = TIZ_BILLED_BY_HAND(TIZ_BILLED_FILE);

// The invoice list: open invoices with what was applied to each.
const char *const invoicesByHand
    = "SELECT i.InvKey, i.InvNomer, p.Paid, COALESCE(c.FullName, ' '), c.CompanyName, COALESCE(c.KeyCode, ' '), "
      "i.Total, CAST(ROUND(CAST(COALESCE(i.Total, 0) - COALESCE(p.Paid, 0) AS NUMERIC), 4) AS DOUBLE PRECISION), "
      "i.Date, i.Customer, i.KeyCode, i.Discount, i.SubTotal, i.Shipping, i.TaxRate, i.Tax, i.OrdNomer, i.TaxRate2, "
      "i.Tax2, u.UserName, i.DateEdit, st.StatusName FROM Invoice i "
      "LEFT JOIN (SELECT InvKey, SUM(PaidAmount) AS Paid FROM PaymentDetail WHERE Payment = 'Invoice' "
      "AND (Status < 2 OR Status IS NULL) GROUP BY InvKey) p ON p.InvKey = i.InvKey "
      "LEFT JOIN Customer c ON i.Customer = c.CustomerKey LEFT JOIN Users u ON i.UserKey = u.UserKey "
      "LEFT JOIN Status st ON i.Status = st.StatusCode WHERE i.TxnType = 0 AND (i.Status < 2 OR i.Status IS NULL)";

// The sales-order list: each order with its invoices of status 0 and its payments.
const char *const ordersByHand
    = "SELECT o.InvKey, o.InvNomer, o.Date, c.FullName, o.Total, COALESCE(sh.Shipped, 0), p.Paid, "
      "CAST(ROUND(CAST(COALESCE(o.Total, 0) - COALESCE(p.Paid, 0) AS NUMERIC), 4) AS DOUBLE PRECISION), "
      "o.Customer, o.KeyCode, c.CustomNomer, st.StatusName, o.Status FROM SOrder o "
      "LEFT JOIN (SELECT InvKey, SUM(PaidAmount) AS Paid FROM PaymentDetail WHERE Payment = 'Order' "
      "AND (Status < 2 OR Status IS NULL) GROUP BY InvKey) p ON p.InvKey = o.InvKey "
      "LEFT JOIN Customer c ON o.Customer = c.CustomerKey "
      "LEFT JOIN (SELECT OrdKey, SUM(CASE WHEN Status = 0 THEN Total ELSE 0 END) AS Shipped FROM Invoice "
      "GROUP BY OrdKey) sh ON sh.OrdKey = o.InvKey LEFT JOIN Status st ON o.Status = st.StatusCode";

// The vendor list: received and paid per vendor, each summed once.
const char *const vendorBalanceByHand
    = "SELECT v.VendorKey, v.FullName, v.CompanyName, v.Phone1, r.Total, pd.Paid, "
      "CAST(ROUND(CAST(COALESCE(r.Total, 0) - COALESCE(pd.Paid, 0) AS NUMERIC), 4) AS DOUBLE PRECISION), "
      "v.KeyCode, v.BillingAddress1, v.BillingAddress2, v.BillingAddress3, v.BillingAddress4, v.Email, v.Type, "
      "v.PaymentTerm, u.UserName, v.DateEdit, v.Web FROM Vendor v "
      "LEFT JOIN (SELECT Vendor, SUM(Total) AS Total FROM Receiver WHERE Status < 2 OR Status IS NULL "
      "GROUP BY Vendor) r ON r.Vendor = v.VendorKey "
      "LEFT JOIN (SELECT Customer, SUM(PaidAmount) AS Paid FROM PaymentVen WHERE Status < 2 OR Status IS NULL "
      "GROUP BY Customer) pd ON pd.Customer = v.VendorKey LEFT JOIN Users u ON v.UserKey = u.UserKey";

} // namespace

// Correlated subqueries sum only the one product's lines, instead of grouping every item. The
// column name goes into the text as given, and the value stays a ? parameter bound at exec: for
// "ProductKey" the query ends in WHERE p.ProductKey = ?.
QString handWrittenOnHand(const QString &column)
{
    return QStringLiteral(
        "SELECT CASE WHEN p.NonStock = 0 THEN COALESCE((SELECT SUM(r.ToDayReceiv) FROM ReceiverDetail r "
        "WHERE r.ProductKey = p.ProductKey AND (r.Status < 2 OR r.Status IS NULL) AND r.Transfer = 0), 0) "
        "ELSE 0 END - CASE WHEN p.NonDepleting = 0 THEN COALESCE((SELECT SUM(d.Quantity) FROM InvoiceDetail d "
        "WHERE d.ProductKey = p.ProductKey AND (d.Status < 2 OR d.Status IS NULL) AND (d.InvKey >= 0 OR "
        "d.InvNomer IN (SELECT InvNomer FROM Invoice WHERE TxnType = 2))), 0) ELSE 0 END "
        "FROM Product p WHERE p.%1 = ?")
        .arg(column);
}

QString handWrittenStockFirstRows(const QString &order, int rows)
{
    // The items are chosen and each sum taken once in the inner query; the
    // outer one only combines them and names the type and vendor.
    return QStringLiteral(
        "SELECT x.ProductKey, x.FullName, x.InvDescription, x.SalesPrice, x.ListPrice, x.YourCost, "
        "CASE WHEN x.NonStock = 0 THEN COALESCE(x.Received, 0) ELSE 0 END - "
        "CASE WHEN x.NonDepleting = 0 THEN COALESCE(x.Sold, 0) ELSE 0 END, t.IType, x.KeyCode, x.Received, "
        "x.Sold, x.Paid, x.Sale, CASE WHEN x.TaxInv = 0 THEN 'N' ELSE 'Y' END, x.ProductCode, x.PODescription, "
        "x.StorageLoc, x.Adjust, x.BarCode, x.Serial, x.MinQuantity, x.MaxQuantity, x.TargetQuantity, x.Weight, "
        "v.FullName, x.Allocated, x.ProdType, x.PrintItemsGroup, x.ListID FROM (SELECT p.*, "
        "(SELECT SUM(r.ToDayReceiv) FROM ReceiverDetail r WHERE r.ProductKey = p.ProductKey "
        "AND (r.Status < 2 OR r.Status IS NULL) AND r.Transfer = 0) AS Received, "
        "(SELECT SUM(r.ToDayReceiv * r.Costs) FROM ReceiverDetail r WHERE r.ProductKey = p.ProductKey "
        "AND (r.Status < 2 OR r.Status IS NULL) AND r.Transfer = 0) AS Paid, "
        "(SELECT SUM(d.Quantity) FROM InvoiceDetail d WHERE d.ProductKey = p.ProductKey "
        "AND (d.Status < 2 OR d.Status IS NULL) AND (d.InvKey >= 0 OR d.InvNomer IN "
        "(SELECT InvNomer FROM Invoice WHERE TxnType = 2))) AS Sold, "
        "(SELECT SUM(d.Quantity * d.UnitPrice) FROM InvoiceDetail d WHERE d.ProductKey = p.ProductKey "
        "AND (d.Status < 2 OR d.Status IS NULL) AND (d.InvKey >= 0 OR d.InvNomer IN "
        "(SELECT InvNomer FROM Invoice WHERE TxnType = 2))) AS Sale, "
        "(SELECT SUM(CASE WHEN COALESCE(o.Quantity, 0) - COALESCE(c.Shipped, 0) < 0 THEN 0 "
        "ELSE COALESCE(o.Quantity, 0) - COALESCE(c.Shipped, 0) END) FROM OrderDetail o LEFT JOIN "
        "(SELECT d.OrdDetKey, SUM(d.Quantity) AS Shipped FROM InvoiceDetail d WHERE d.OrdDetKey IN "
        "(SELECT InvDetKey FROM OrderDetail WHERE ProductKey = p.ProductKey) "
        "AND (d.Status < 2 OR d.Status IS NULL) GROUP BY d.OrdDetKey) c ON c.OrdDetKey = o.InvDetKey "
        "WHERE o.ProductKey = p.ProductKey AND (o.Status < 2 OR o.Status IS NULL)) AS Allocated "
        "FROM Product p ORDER BY %1 LIMIT %2) x "
        "LEFT JOIN ItemType t ON x.ProdType = t.PKey LEFT JOIN Vendor v ON x.PrefVendorKey = v.VendorKey "
        "ORDER BY %3")
        .arg(order)
        .arg(rows)
        .arg(QString(order).replace(QStringLiteral("p."), QStringLiteral("x.")));
}

// Built on the first call and then kept. An entry with two initializers leaves fileHandWritten
// null, so handWrittenFor falls back to handWritten on every engine. SalePr and PurchasePr are
// just the grouped sums read with SELECT *.
const std::vector<ViewYardstick> &viewYardsticks()
{
    static const std::vector<ViewYardstick> views {
        { "Stock", stockByHand },
        { "SalePr", "SELECT * FROM " TIZ_SOLD " s" },
        { "PurchasePr", "SELECT * FROM " TIZ_RECEIVED " r" },
        { "ProdOnHand", onHandByHand },
        { "CustomerBalance", balanceByHand, balanceByHandFile },
        { "CustomerBalance2", billedByHand, billedByHandFile },
        { "InvPay", invoicesByHand },
        { "OrderSale", ordersByHand },
        { "VendorBalance", vendorBalanceByHand },
    };
    return views;
}

// program and yardstick are totals over runs, in seconds, and are shown as milliseconds per run.
// For example, 6 s and 4 s over 3 runs give program_ms 2000, yardstick_ms about 1333 and ratio
// 1.5.
void reportAgainstYardstick(benchmark::State &state, double program, double yardstick, std::size_t rows,
                            int runs)
{
    state.counters["program_ms"] = program * 1000 / runs;
    state.counters["yardstick_ms"] = yardstick * 1000 / runs;
    // A yardstick time of zero gives ratio 0 instead of dividing by zero.
    state.counters["ratio"] = yardstick > 0 ? program / yardstick : 0;
    state.counters["rows"] = double(rows);
}

} // namespace tiz::bench
