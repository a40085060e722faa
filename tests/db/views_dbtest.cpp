/*
 * Checks the module's report views against a known set of documents, on whichever engine this run
 * uses. The Views suite builds one database with every view and the fixture's rows. Its row-count,
 * figure, per-location stock, label and presence tests share that database and only read it. The
 * money, company-location and view-order tests each build their own database, because they add
 * rows, rename the company location, or create tables and views as separate steps. Expected
 * figures are tables of view, row condition, column and value, compared by kind in sameFigure.
 */
#include "db/databasebuilder.h"
#include "db/views/modulesqlviews.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/balancewatch.h"
#include "support/testdatabase.h"
#include "support/testenv.h"
#include "support/viewfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using tiz::Value;
using tiz::db::Connection;
using tiz::test::TestDatabase;
using tiz::test::errorsOf;
using tiz::test::ViewFixture;

namespace {

// A company database with every view and the fixture's documents, built once
// for all tests of this run's engine.
class Views : public ::testing::Test
{
protected:
    // Tables and views are built before the fixture rows go in, since the rows are inserted into
    // tables the builder creates. Each step stops the set-up and reports the builder's or the
    // connection's errors.
    static void SetUpTestSuite()
    {
        database = new TestDatabase;
        ASSERT_TRUE(database->isReady());
        tiz::schema::DatabaseBuilder builder(database->connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(ViewFixture::insertInto(database->connection()))
            << errorsOf(database->connection()).toStdString();
    }

    static void TearDownTestSuite()
    {
        // Frees the shared database after the suite's last test, and nulls the pointer so nothing
        // reads a freed object.
        delete database;
        database = nullptr;
    }

    static Connection &connection() { return database->connection(); }

    // Shared by every Views test, so a test that changed rows would alter the figures the others
    // expect.
    static TestDatabase *database;
};

TestDatabase *Views::database = nullptr;

// How many rows each view gives on the fixture (the one-row-per rule of each).
struct RowCount
{
    const char *view;
    int rows;
};

// Holds one entry per view. The first check below compares its length with the count of view
// texts, and each entry is checked as SELECT COUNT(*) FROM the view.
const RowCount rowCounts[] = {
    { "CustomerTotal", 1 },
    { "CustomerPaid", 3 },
    { "CustomerBalance", 4 },
    { "CustomerBalance0", 4 },
    { "CustomerBalance1", 4 },
    { "CustomerBalance2", 4 },
    { "CustomerBalance3", 4 },
    { "PaymentDetaili", 3 },
    { "PaymentDetaili2", 2 },
    { "PaymentDetailO", 2 },
    { "PaymentDetailVenO", 2 },
    { "PaymentDetailVenR", 3 },
    { "InvPay", 3 },
    { "InvPay0", 6 },
    { "InvPay2", 7 },
    { "InvPay3", 3 },
    { "PaymentApply", 7 },
    { "PaymentApply0", 7 },
    { "PaymentApply02", 7 },
    { "OnOrdered1", 2 },
    { "OnOrder", 3 },
    { "OrderSale", 2 },
    { "OrderSale0", 2 },
    { "pAllocated1", 3 },
    { "pAllocated", 2 },
    { "PaymentAppVen", 4 },
    { "PaymentAppVen0", 4 },
    { "PaymentAppVen02", 4 },
    { "POrderPay", 2 },
    { "POrderReport", 4 },
    { "PurchasePr", 5 },
    { "SalePr", 5 },
    { "ProdOnHand", 6 },
    { "Stock", 6 },
    { "Stock2", 6 },
    { "InvoiceDetailq", 11 },
    { "OrderDetailq", 4 },
    { "ReceiverDetailq", 9 },
    { "Profit", 7 },
    { "ReceivListReport", 4 },
    { "ReceivListReport1", 4 },
    { "ReceivPay", 4 },
    { "ReceivPay1", 4 },
    { "ReceivReport", 9 },
    { "ReceivReport2", 7 },
    { "SalesReport", 8 },
    { "ReorderReport", 4 },
    { "VendorTotal", 1 },
    { "VendorPaid", 2 },
    { "VendorBalance0", 2 },
    { "VendorBalance", 2 },
    { "VendorBalance1", 2 },
    { "VendorBalance2", 2 },
    { "VendorBalance3", 2 },
    { "TransferWarehouse", 1 },
    { "SOrderReport", 2 },
    { "InvReport", 4 },
    { "TransferReport", 1 },
    { "WorkOrderReport", 1 },
};

TEST_F(Views, EveryViewGivesItsRows)
{
    // Only the numbers of entries and texts are compared, so a renamed view shows up as a failing
    // query in the loop rather than here. The list used is the file engine's, whatever engine
    // runs.
    ASSERT_EQ(std::size(rowCounts), ModuleSQL::viewTexts(tiz::db::Engine::Sqlite).size());
    for (const RowCount &count : rowCounts) {
        const Value rows
            = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(count.view));
        // The connection's errors are appended, so a view that fails to run can be told apart from
        // one that gives the wrong count.
        EXPECT_EQ(rows.toInteger(), count.rows)
            << count.view << " " << errorsOf(connection()).toStdString();
    }
}

// One figure of one row of a view.
struct Figure
{
    const char *view;
    const char *row; // condition that picks the row
    const char *column;
    Value expected; // Null where the view shows an empty value
};

// A shared null Value lets a table entry mark either an expected empty value or a missing row in
// one word.
const Value Null = Value::null();

// Each entry is read as SELECT column FROM view WHERE row, so its condition should pick one row.
// The figures hang together. For customer 1, CustomerTotal's 150 less CustomerBalance's paid 100
// gives BalanceDue 50. InvPay's Paid 50 and BalanceDue 50 for invoice 1 add up to 100, and
// InvPay2's −49 is that 100 less the 149 that PaymentDetaili2 sums over every status. For item 1,
// InvReport's CostValue 32 and SalesValue 80 are 8 × 4 and 8 × 10, with 8 being its OnHand.
const Figure figures[] = {
    // Customers: open invoices (0 or empty status, invoices only) less open payments.
    { "CustomerTotal", "CustomerKey = 1", "Sum_Total", 150.0 },
    { "CustomerBalance", "CustomerKey = 1", "Sum_PaidAmount", 100.0 },
    { "CustomerBalance", "CustomerKey = 1", "BalanceDue", 50.0 },
    { "CustomerBalance", "CustomerKey = 1", "KeyCode", "Retail" },
    { "CustomerBalance", "CustomerKey = 1", "UserName", "clerk" },
    { "CustomerBalance0", "CustomerKey = 1", "KeyCode", "Trade" },
    { "CustomerBalance0", "CustomerKey = 2", "Sum_Total", Null },
    { "CustomerBalance0", "CustomerKey = 2", "Sum_PaidAmount", Null },
    { "CustomerBalance0", "CustomerKey = 2", "BalanceDue", 0.0 },
    { "CustomerBalance0", "CustomerKey = 3", "BalanceDue", -25.0 },
    { "CustomerBalance0", "CustomerKey = 4", "Sum_PaidAmount",
        Null }, // its only payment has status 1
    { "CustomerBalance1", "CustomerKey = 1", "InActive", "No" },
    { "CustomerBalance1", "CustomerKey = 2", "InActive", "Yes" },
    { "CustomerBalance2", "CustomerKey = 1", "Sum_Total", 150.0 },
    { "CustomerBalance3", "CustomerKey = 3", "Sum_Total", Null },
    // Vendors: receipts and payments both counted (below 2 or empty).
    { "VendorTotal", "VendorKey = 1", "Sum_Total", 280.0 },
    { "VendorPaid", "VendorKey = 1", "Sum_PaidAmount", 200.0 },
    { "VendorBalance", "CustomerKey = 1", "BalanceDue", 80.0 },
    { "VendorBalance", "CustomerKey = 1", "Type", "Wholesale" },
    { "VendorBalance0", "CustomerKey = 2", "BalanceDue", 0.0 },
    { "VendorBalance1", "CustomerKey = 1", "KeyCode", "Wholesale" },
    { "VendorBalance2", "CustomerKey = 1", "Sum_Total", 280.0 },
    { "VendorBalance3", "CustomerKey = 2", "Sum_Total", Null },
    // Invoices and their applications.
    { "PaymentDetaili2", "InvKey = 1", "Paid", 149.0 }, // every status
    { "InvPay", "InvKey = 1", "Paid", 50.0 },
    { "InvPay", "InvKey = 1", "BalanceDue", 50.0 },
    { "InvPay", "InvKey = 1", "StatusName", "Approved" },
    { "InvPay", "InvKey = 2", "Paid", Null },
    { "InvPay", "InvKey = 2", "BalanceDue", 50.0 },
    { "InvPay", "InvKey = 3", "Paid", 15.0 },
    { "InvPay", "InvKey = 6", "Paid", Null }, // a transfer is no invoice: no row
    { "InvPay0", "InvKey = 1", "Paid", 50.0 },
    { "InvPay0", "InvKey = 3", "Paid", Null }, // its only application has status 1: no row
    { "InvPay2", "InvKey = 1", "BalanceDue", -49.0 },
    { "InvPay2", "InvKey = 7", "TxnType", 2 },
    { "InvPay3", "InvKey = 3", "CustomerName", "Alpha" },
    { "InvPay3", "InvKey = 3", "CustGroup", "Retail" },
    { "PaymentApply", "InvKey = 1", "ApplyAmount", 60.0 },
    { "PaymentApply", "InvKey = 3", "ApplyAmount", Null },
    { "PaymentApply", "InvKey = 3", "Deposit", 25.0 },
    { "PaymentApply0", "InvKey = 7", "StatusName", "Cancel" },
    { "PaymentApply02", "InvKey = 3", "Total", 0.0 },
    { "PaymentApply02", "InvKey = 3", "Customer_Name", "Gamma" },
    // Sales orders: two invoices and two applications, each counted once.
    { "OrderSale", "InvKey = 1", "Sold", 100.0 }, // the invoice with an empty status adds nothing
    { "OrderSale", "InvKey = 1", "Paid", 50.0 },
    { "OrderSale", "InvKey = 1", "BalanceDue", 110.0 },
    { "OrderSale", "InvKey = 2", "Sold", 0.0 },
    { "OrderSale", "InvKey = 2", "Paid", Null },
    { "OrderSale0", "InvKey = 1", "Shipped", 100.0 },
    { "SOrderReport", "InvKey = 1", "Sold", 150.0 }, // every status
    { "SOrderReport", "InvKey = 1", "Paid", 50.0 },
    { "SOrderReport", "InvKey = 1", "FullName", "Alpha" },
    // Vendor payments, purchase orders and receipts.
    { "PaymentAppVen", "InvKey = 1", "ApplyAmount", 150.0 },
    { "PaymentAppVen02", "PaymentKey = 4", "StatusName", "Returned" },
    { "POrderPay", "InvKey = 1", "Paid", 60.0 },
    { "POrderPay", "InvKey = 1", "Received", 280.0 },
    { "POrderPay", "InvKey = 1", "BalanceDue", 35.0 },
    { "POrderPay", "InvKey = 1", "ShipMeth", "Courier" },
    { "POrderPay", "InvKey = 2", "ShipMeth", " " },
    { "ReceivPay", "InvKey = 1", "Paid", 130.0 },
    { "ReceivPay", "InvKey = 1", "BalanceDue", 70.0 },
    { "ReceivPay", "InvKey = 4", "TxnType", 4 },
    { "ReceivPay1", "InvKey = 3", "StatusName", "Returned" },
    { "ReceivListReport", "ReceiverKey = 1", "Paid", 130.0 },
    { "ReceivListReport", "ReceiverKey = 1", "POTotal", 95.0 },
    { "ReceivListReport1", "ReceiverKey = 4", "VendorName", "" },
    // Stock: receipts, the adjustment and the assembly add; sales, the sales
    // receipt and the work order's components take away; the transfer only
    // moves goods; status 2 and above does not count.
    { "PurchasePr", "ProductKey = 1", "Sum_ToDayReceiv", 14.0 },
    { "PurchasePr", "ProductKey = 1", "Sum_Paid", 56.0 },
    { "SalePr", "ProductKey = 1", "Sum_Quantity", 6.0 },
    { "SalePr", "ProductKey = 1", "Sum_Sale", 48.0 },
    { "Stock", "CustomerKey = 1", "On_Hand", 8.0 },
    { "Stock", "CustomerKey = 1", "Allocated", 6.0 },
    { "Stock", "CustomerKey = 1", "Taxable", "Y" },
    { "Stock", "CustomerKey = 1", "Vendor_Name", "Supplier" },
    { "Stock", "CustomerKey = 1", "IType", "Inventory Part" },
    { "Stock", "CustomerKey = 2", "On_Hand", -1.0 }, // gains nothing by receipts, still sold
    { "Stock", "CustomerKey = 3", "On_Hand", 4.0 }, // loses nothing by sales
    { "Stock", "CustomerKey = 3", "Taxable", "N" },
    { "Stock", "CustomerKey = 3", "Allocated", 0.0 }, // invoiced beyond the order
    { "Stock", "CustomerKey = 4", "On_Hand", 1.0 },
    { "Stock", "CustomerKey = 5", "On_Hand", 0.0 },
    { "Stock", "CustomerKey = 5", "Sum_ToDayReceiv", Null },
    { "Stock", "CustomerKey = 5", "Allocated", Null },
    { "Stock2", "CustomerKey = 1", "On_Hand", 8.0 },
    { "ProdOnHand", "ProductKey = 1", "OnHand", 8.0 },
    // On order: what the receipts received is no longer on order.
    { "OnOrdered1", "POrdDetKey = 1", "Sum_Quantity", 15.0 },
    { "OnOrder", "ProductKey = 1 AND Description = 'Widget blue'", "OnOrde", 5.0 },
    { "OnOrder", "ProductKey = 1 AND Description = 'Widget blue'", "Sum_OnOrder", 20.0 },
    { "OnOrder", "ProductKey = 1 AND Description = 'Widget red'", "OnOrde", 3.0 },
    { "pAllocated1", "OrdDetKey = 1", "Sum_Quantity", 3.0 },
    { "pAllocated", "ProductKey = 1", "sAllocated", 6.0 },
    { "pAllocated", "ProductKey = 1", "Sum_OnOrder", 60.0 },
    // Lines: the serial suffix only for a serial that is there.
    { "InvoiceDetailq", "InvDetKey = 1", "DescriptionS", "Widget sales; Serial #SN1" },
    { "InvoiceDetailq", "InvDetKey = 2", "DescriptionS", "Install" },
    { "InvoiceDetailq", "InvDetKey = 3", "DescriptionS", "Ticket" },
    { "OrderDetailq", "InvDetKey = 3", "DescriptionS", "Widget sales; Serial #OS2" },
    { "OrderDetailq", "InvDetKey = 1", "DescriptionS", "Widget sales" },
    { "ReceiverDetailq", "RecDetKey = 1", "DescriptionS", "Widget blue; Serial #RS1" },
    { "ReceiverDetailq", "RecDetKey = 3", "DescriptionS", "Install" },
    { "ReceiverDetailq", "RecDetKey = 6", "Extention", -4.0 },
    // Reports.
    { "Profit", "InvNomer = 'I1' AND Description = 'Widget sales'", "ProfitProduct", 12.0 },
    { "Profit", "InvNomer = 'I3'", "SalesReal", 15.0 },
    { "Profit", "InvNomer = 'I3'", "DiscProduct", -5.0 },
    { "Profit", "InvNomer = 'I3'", "ProfitProduct", 11.0 },
    { "Profit", "InvNomer = 'I2'", "SalesReal", 0.0 }, // subtotal equal to the discount
    { "Profit", "InvNomer = 'I2'", "DiscProduct", 0.0 },
    { "Profit", "InvNomer = 'I2'", "ProfitProduct", -2.0 },
    { "Profit", "InvNomer = 'sr000001'", "Location", "North" },
    { "SalesReport", "ProductKey = 99", "Department", " " }, // deleted item stays
    { "SalesReport", "ProductKey = 99", "CustomerName", "Alpha" },
    { "SalesReport", "InvNomer = 'I1' AND ProductKey = 1", "VendorName", "Supplier" },
    { "SalesReport", "InvNomer = 'I1' AND ProductKey = 1", "PaymentTerms", "Net 45" },
    { "SalesReport", "InvNomer = 'sr000001'", "Location", "North" },
    { "SalesReport", "InvNomer = 'sr000001'", "TxnType", 1 },
    { "ReceivReport", "ReceiverNomer = 'R1' AND ProductKey = 1", "ReceivValue", 35.0 },
    { "ReceivReport", "ReceiverNomer = 'R1' AND ProductKey = 1", "ReceivGroup", "Dock" },
    { "ReceivReport2", "RecDetKey = 9", "VendorName", "assembly" },
    { "ReceivReport2", "RecDetKey = 9", "CustomerName", "Gamma" },
    { "ReceivReport2", "RecDetKey = 2", "CustomerName", "any " },
    { "ReceivReport2", "RecDetKey = 1", "JobType", "Repairs" },
    { "ReceivReport2", "RecDetKey = 1", "PaymentTerm", "Net 45" },
    { "POrderReport", "Description = 'Widget red'", "SerialN", "S-9" },
    { "POrderReport", "Description = 'Widget red'", "Location", "North" },
    { "POrderReport", "Description = 'Widget red'", "CustomerName", "Alpha" },
    { "POrderReport", "Description = 'Widget red'", "ToDayReceiv", Null },
    { "POrderReport", "POrdNomer = 'P2'", "POrdGroup", " " },
    { "InvReport", "ProductKey = 1", "OnHand", 8.0 },
    { "InvReport", "ProductKey = 1", "OnOrde", 8.0 }, // both line descriptions together
    { "InvReport", "ProductKey = 1", "sAllocated", 6.0 },
    { "InvReport", "ProductKey = 1", "CostValue", 32.0 },
    { "InvReport", "ProductKey = 1", "SalesValue", 80.0 },
    { "InvReport", "ProductKey = 5", "OnOrde", Null },
    { "ReorderReport", "ProductCode = 'W-1'", "OnHand", 8.0 },
    { "ReorderReport", "ProductCode = 'W-1'", "OnOrdered", 8.0 },
    { "ReorderReport", "ProductCode = 'W-1'", "Reorder", 4.0 },
    { "ReorderReport", "ProductCode = 'W-1'", "ReorderAmount", 16.0 },
    { "ReorderReport", "ProductCode = 'W-1'", "Overstock", -42.0 },
    { "ReorderReport", "ProductCode = 'W-1'", "OverstockAmount", -168.0 },
    { "ReorderReport", "ProductCode = 'W-1'", "Tax", "Y" },
    { "ReorderReport", "ProductCode = 'W-1'", "PrefVendor", "Supplier" },
    { "ReorderReport", "ProductCode = 'T-1'", "OnHand",
        4.0 }, // loses nothing by sales, as in the Stock view
    { "ReorderReport", "ProductCode = 'T-1'", "Tax", "N" },
    { "TransferWarehouse", "Transfer = 6", "FullName", "North" },
    { "TransferReport", "InvNomer = 'tr000001'", "LocationS", "Our Company" },
    { "TransferReport", "InvNomer = 'tr000001'", "LocationD", "North" },
    { "TransferReport", "InvNomer = 'tr000001'", "TransferGroup", "Move" },
    { "TransferReport", "InvNomer = 'tr000001'", "Quantity", 3.0 },
    { "WorkOrderReport", "InvNomer = 'wo000001'", "ProductKey", 4 },
    { "WorkOrderReport", "InvNomer = 'wo000001'", "Amount", 25.0 },
    { "WorkOrderReport", "InvNomer = 'wo000001'", "CustomerName", "Gamma" },
    { "WorkOrderReport", "InvNomer = 'wo000001'", "Location", "Our Company" },
    { "WorkOrderReport", "InvNomer = 'wo000001'", "UserName", "clerk" },
};

// Compares by the expected value's kind. An expected Null needs a null. An expected number needs a
// number within 1e-9, so a sum such as 0.1 + 0.2 still matches 0.3. Anything else needs text with
// exactly equal content, so a number never matches expected text.
bool sameFigure(const Value &actual, const Value &expected)
{
    if (expected.isNull())
        return actual.isNull();
    if (expected.isNumber())
        return actual.isNumber() && std::abs(actual.toDouble() - expected.toDouble()) < 1e-9;
    return actual.isText() && actual.toText() == expected.toText();
}

TEST_F(Views, FiguresOfTheFixture)
{
    for (const Figure &figure : figures) {
        // The three parts go into the SQL as written, so a row condition can join clauses with AND
        // and quote text.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                .arg(figure.column, figure.view, figure.row);
        Value actual = connection().scalar(sql);
        // Errors are checked and then cleared for every figure, so one failing query does not show
        // up against all the later ones.
        EXPECT_TRUE(connection().errors().isEmpty())
            << sql.toStdString() << ": " << errorsOf(connection()).toStdString();
        connection().clearErrors();
        // A condition that matches no row reads as empty. Folding that into null lets entries such
        // as InvPay for InvKey 6 expect Null for a row the view leaves out.
        if (actual.isEmpty()) // no such row: reads as empty
            actual = Value::null();
        EXPECT_TRUE(sameFigure(actual, figure.expected))
            << sql.toStdString() << " gave " << actual.toText().toStdString() << " ("
            << tiz::kindName(actual.kind()).toStdString() << "), expected "
            << figure.expected.toText().toStdString();
    }
}

// The stock per location, as the location grid computes it, adds up to the
// item's total for every item whose flags do not exempt it.
TEST_F(Views, StockPerLocationAddsUpToTheTotal)
{
    // For each item, received quantities less sold quantities must equal Stock.On_Hand. Only lines
    // with status below 2 or none count, and all locations are added together. COALESCE makes a
    // side without lines count as 0, since a null sum would make the whole difference null.
    const QString perLocation = QStringLiteral(
        "SELECT Stock.CustomerKey, Stock.On_Hand, "
        "(SELECT COALESCE(SUM(ToDayReceiv), 0) FROM ReceiverDetail WHERE ReceiverDetail.ProductKey "
        "= Stock.CustomerKey "
        "AND (Status < 2 OR Status IS NULL)) - "
        "(SELECT COALESCE(SUM(Quantity), 0) FROM InvoiceDetail WHERE InvoiceDetail.ProductKey = "
        "Stock.CustomerKey "
        "AND (Status < 2 OR Status IS NULL)) AS AllLocations "
        "FROM Stock INNER JOIN Product ON Product.ProductKey = Stock.CustomerKey "
        "WHERE Product.NonStock = 0 AND Product.NonDepleting = 0 ORDER BY Stock.CustomerKey");
    // Prepare and exec are both asserted, so a broken query stops with the connection's errors
    // instead of reaching the row loop.
    tiz::db::Statement statement = connection().prepare(perLocation);
    ASSERT_TRUE(statement.isValid()) << errorsOf(connection()).toStdString();
    ASSERT_TRUE(statement.exec()) << errorsOf(connection()).toStdString();
    // Items are counted so that an empty result, which would pass every check in the loop, still
    // fails below.
    int items = 0;
    while (statement.next()) {
        ++items;
        EXPECT_DOUBLE_EQ(statement.value(1).toDouble(), statement.value(2).toDouble())
            << "item " << statement.value(0).toText().toStdString();
    }
    // Four means the fixture holds exactly four stock items with neither flag set.
    EXPECT_EQ(items, 4); // Widget, Kit, Desk, Bundle
}

// The labels come back as the views name them, on the server as well.
TEST_F(Views, ColumnLabelsKeepTheirSpelling)
{
    // Labels are compared as whole ordered lists, taken from the prepared statement's columns. A
    // column that is dropped, added, moved or spelt in another case therefore fails.
    const struct
    {
        const char *view;
        QStringList columns;
    } expectations[] = {
        { "CustomerBalance0",
            { "CustomerKey", "FullName", "CompanyName", "Phone1", "Sum_Total", "Sum_PaidAmount",
                "BalanceDue", "KeyCode", "Email" } },
        { "PaymentApply",
            { "InvKey", "InvNomer", "Date", "Customer", "CompanyName", "CustomNomer", "Total",
                "ApplyAmount", "Deposit", "KeyCode", "PaymentKind", "DatePaid", "UserName",
                "DateEdit" } },
        { "PaymentAppVen",
            { "InvKey", "InvNomer", "Date", "Customer", "CompanyName", "VendorNomer", "Total",
                "ApplyAmount", "KeyCode", "Deposit", "PaymentKind", "DatePaid", "UserName",
                "DateEdit" } },
        { "pAllocated", { "ProductKey", "sAllocated", "Sum_OnOrder" } },
        { "InvPay0",
            { "InvKey", "InvNomer", "Date", "Customer", "CompanyName", "BalanceDue", "Total",
                "Paid", "KeyCode", "OrdNomer" } },
        { "OnOrder", { "ProductKey", "Description", "OnOrde", "Sum_OnOrder" } },
    };
    for (const auto &expected : expectations) {
        tiz::db::Statement statement
            = connection().prepare(QStringLiteral("SELECT * FROM %1").arg(expected.view));
        ASSERT_TRUE(statement.isValid()) << errorsOf(connection()).toStdString();
        ASSERT_TRUE(statement.exec()) << errorsOf(connection()).toStdString();
        QStringList labels;
        for (int i = 0; i < statement.columnCount(); ++i)
            labels << statement.column(i).name;
        EXPECT_EQ(labels, expected.columns) << expected.view;
    }
}

// Billed 0.1 + 0.2 and paid 0.3 (or billed 0.3 and paid 0.1 + 0.2) leaves
// nothing due: the difference of the sums is rounded to the stored scale, so
// no residue of the binary fractions lists the document or party as open.
TEST(MoneyDifferences, PaidInFullLeavesExactlyNothingDue)
{
    // Builds its own database and rows, so the fractional amounts below leave the shared fixture's
    // figures untouched.
    TestDatabase database;
    ASSERT_TRUE(database.isReady());
    Connection &connection = database.connection();
    tiz::schema::DatabaseBuilder builder(connection);
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    // There are three ways to pay in full here. Customer 1 is billed 0.1 and 0.2 and pays 0.3 at
    // once. Customer 2 is billed 0.3 and pays it through two payment lines of 0.1 and 0.2. Vendor
    // 1 has receipts of 0.1 and 0.2 against one payment of 0.3. In binary, 0.1 + 0.2 is
    // 0.30000000000000004, so unrounded differences come out near 5.5e-17 instead of 0.
    const QList<tiz::test::FixtureTable> rows = {
        { "Customer", { "CustomerKey", "CustomNomer", "FullName" },
            { { 1, "ONE", "One" }, { 2, "TWO", "Two" } } },
        { "Vendor", { "VendorKey", "VendorNomer", "FullName" }, { { 1, "SUP", "Supplier" } } },
        { "Invoice", { "InvKey", "InvNomer", "TxnType", "Customer", "Status", "Total" },
            { { 1, "I1", 0, 1, 0, 0.1 }, { 2, "I2", 0, 1, 0, 0.2 }, { 3, "I3", 0, 2, 0, 0.3 } } },
        { "Payment", { "PaymentKey", "PaymentNomer", "Customer", "Status", "PaidAmount" },
            { { 1, "P1", 1, 0, 0.3 }, { 2, "P2", 2, 0, 0.3 } } },
        { "PaymentDetail",
            { "PayDetKey", "PaymentNomer", "Payment", "InvKey", "PaidAmount", "Status" },
            { { 1, "P2", "Invoice", 3, 0.1, 0 }, { 2, "P2", "Invoice", 3, 0.2, 0 } } },
        { "Receiver", { "ReceiverKey", "ReceiverNomer", "TxnType", "Vendor", "Status", "Total" },
            { { 1, "R1", 0, 1, 0, 0.1 }, { 2, "R2", 0, 1, 0, 0.2 } } },
        { "PaymentVen", { "PaymentKey", "PaymentNomer", "Customer", "Status", "PaidAmount" },
            { { 1, "V1", 1, 0, 0.3 } } },
    };
    ASSERT_TRUE(ViewFixture::insertInto(connection, rows)) << errorsOf(connection).toStdString();
    const struct
    {
        const char *view;
        const char *row;
    } paidInFull[] = {
        { "CustomerBalance", "CustomerKey = 1" },
        { "CustomerBalance0", "CustomerKey = 1" },
        { "CustomerBalance1", "CustomerKey = 1" },
        { "VendorBalance0", "CustomerKey = 1" },
        { "InvPay", "InvKey = 3" },
        { "InvPay0", "InvKey = 3" },
        { "InvPay2", "InvKey = 3" },
    };
    // For each view the test checks the balance itself, then whether a BalanceDue <> 0 filter
    // would still list the row as open.
    for (const auto &balance : paidInFull) {
        const Value due = connection.scalar(
            QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2").arg(balance.view, balance.row));
        ASSERT_TRUE(due.isNumber()) << balance.view << " " << errorsOf(connection).toStdString();
        // This is exact equality, not a tolerance, so only a difference rounded to the stored
        // scale passes.
        EXPECT_EQ(due.toDouble(), 0.0) << balance.view;
        const Value listed = connection.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND BalanceDue <> 0")
                .arg(balance.view, balance.row));
        EXPECT_EQ(listed.toInteger(), 0)
            << balance.view << " " << errorsOf(connection).toStdString();
    }
}

// Every report view names the company's own location as the company is
// named (Our Company while it has no name), never by the name it is stored
// under; a line at no location shows none.
TEST(CompanyLocationViews, GoByTheCompanysName)
{
    // Builds its own database because the test renames the company location and adds rows, which
    // would change the shared suite's figures.
    TestDatabase database;
    ASSERT_TRUE(database.isReady());
    Connection &connection = database.connection();
    tiz::schema::DatabaseBuilder builder(connection);
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    // Beside the fixture: an arrival at the company's location and a sold
    // line at no location.
    const QList<tiz::test::FixtureTable> own = {
        { "ReceiverDetail", { "RecDetKey", "ReceiverNomer", "ProductKey", "ToDayReceiv", "ItemType", "Warehouse",
                              "Status", "Transfer" },
          { { 20, "t", 1, 2.0, 2, 1, 0, 8 } } },
        { "InvoiceDetail", { "InvDetKey", "InvKey", "InvNomer", "ProductKey", "Description", "Quantity", "Warehouse",
                             "ItemType", "Status" },
          { { 20, 0, "I1", 1, "Nowhere", 1.0, 0, 2, 0 } } },
    };
    // The fixture goes in first, and because of && the extra rows are inserted only if it
    // succeeded. The extra receipt line lies at warehouse 1, the company location renamed below,
    // and carries the Transfer 8 that TransferWarehouse is read by. The extra sold line is at
    // warehouse 0, the case of a line at no location.
    ASSERT_TRUE(ViewFixture::insertInto(connection) && ViewFixture::insertInto(connection, own))
        << errorsOf(connection).toStdString();

    // Each line names a view row and the column holding its location. Rows marked atCompany must
    // show the company's name, and the others empty text.
    const struct
    {
        const char *view;
        const char *row;
        const char *column;
        bool atCompany; // else at no location
    } lines[] = {
        { "Profit", "InvNomer = 'I1' AND Description = 'Widget sales'", "Location", true },
        { "SalesReport", "InvNomer = 'I1' AND Description = 'Widget sales'", "Location", true },
        { "ReceivReport2", "ReceiverNomer = 'R1' AND Description = 'Widget blue'", "Location", true },
        { "POrderReport", "POrdNomer = 'P1' AND Description = 'Widget blue'", "Location", true },
        { "TransferReport", "InvNomer = 'tr000001'", "LocationS", true },
        { "TransferWarehouse", "Transfer = 8", "FullName", true },
        { "WorkOrderReport", "InvNomer = 'wo000001'", "Location", true },
        { "Profit", "Description = 'Nowhere'", "Location", false },
        { "SalesReport", "Description = 'Nowhere'", "Location", false },
    };
    const struct
    {
        Value stored; // the company location's WarehouseName, as Our Company leaves it
        const char *shown;
    } names[] = { { Value::null(), "Our Company" }, { Value(""), "Our Company" }, { Value("Acme & Sons"), "Acme & Sons" } };
    // Each pass stores one name on the company location and rereads every view. Null and empty
    // text must both show as Our Company, and any other name as it is stored.
    for (const auto &name : names) {
        {
            // The inner block ends the FixtureWrites object's lifetime right after the single
            // UPDATE.
            const tiz::test::FixtureWrites fixture;
            ASSERT_TRUE(connection.execute("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1", { name.stored }));
        }
        for (const auto &line : lines) {
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(line.column, line.view, line.row);
            const Value shown = connection.scalar(sql);
            // A missing row or a non-text value stops the test here, before the text is compared
            // with the expected name.
            ASSERT_TRUE(shown.isText()) << sql.toStdString() << " " << errorsOf(connection).toStdString();
            EXPECT_EQ(shown.toText().toStdString(), line.atCompany ? name.shown : "") << sql.toStdString();
            // Beyond the one line, no row of the view may show the internal name _Company in that
            // column, whatever name is set.
            const Value internal = connection.scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '_Company'").arg(line.view, line.column));
            ASSERT_TRUE(internal.isNumber()) << line.view << " " << errorsOf(connection).toStdString();
            EXPECT_EQ(internal.toInteger(), 0) << line.view;
        }
    }
}

// Unlike the row-count check, this uses the texts of this run's engine, so each view listed for
// that engine must exist by name.
TEST_F(Views, EveryViewIsInTheDatabase)
{
    const QStringList present = connection().viewNames();
    for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(connection().engine()))
        EXPECT_TRUE(present.contains(view.name)) << view.name.toStdString();
}

// A view can only be created on the server once the views it reads exist.
TEST(ViewOrder, OutOfOrderFailsOnTheServer)
{
    TestDatabase database;
    ASSERT_TRUE(database.isReady());
    // Reversing the texts puts any view that reads another ahead of the view it reads, whenever
    // the list is in dependency order.
    QList<ModuleSQL::ViewText> reversed = ModuleSQL::viewTexts(database.connection().engine());
    std::reverse(reversed.begin(), reversed.end());
    tiz::schema::DatabaseBuilder builder(database.connection(), reversed);
    // Tables are created as a separate step first, so only createViews can fail.
    ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
    const bool created = builder.createViews();
    // The server checks a view's sources when the view is created, so the reversed order must fail
    // there.
    if (tiz::test::onPostgres()) {
        EXPECT_FALSE(created);
        EXPECT_TRUE(
            database.connection().viewNames().isEmpty()); // nothing of the failed step remains
    } else {
        // The file engine resolves the views they read only when they are read.
        EXPECT_TRUE(created) << builder.lastError().toStdString();
    }
}

// Read before the view it reads exists, a view fails on either engine.
TEST(ViewOrder, AViewNeedsTheViewsItReads)
{
    TestDatabase database;
    ASSERT_TRUE(database.isReady());
    // An empty list of view texts leaves this database with tables only.
    tiz::schema::DatabaseBuilder builder(database.connection(), {});
    ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
    // TransferReport is created by hand here, with none of the views it reads present.
    const QString transferReport = ModuleSQL::TransferReport(database.connection().engine());
    const bool created = database.connection().execute(transferReport);
    if (tiz::test::onPostgres()) {
        EXPECT_FALSE(created);
        return;
    }
    ASSERT_TRUE(created) << errorsOf(database.connection()).toStdString();
    // On the file engine the creation passed, so the missing view shows only on reading: the count
    // reads as empty and the connection records errors.
    EXPECT_TRUE(database.connection().scalar("SELECT COUNT(*) FROM TransferReport").isEmpty());
    EXPECT_FALSE(database.connection().errors().isEmpty());
}

} // namespace
