/*
 * Loads a fixed sample company into a database for view tests. describeCompany lists the tables in
 * insertion order, each as a name, its column names and rows of values, and tables() builds that
 * list once and hands out the same cached copy. insertInto turns each table into one INSERT with a
 * placeholder per column and executes it once per row, binding that row's values. All of it runs
 * inside a single transaction that is rolled back at the first failed row. Tables a test passes in
 * take the same path.
 */
#include "support/viewfixture.h"

#include "support/balancewatch.h"

#include "platform/db/connection.h"

#include <QDate>

namespace tiz::test {

namespace {

const Value N = Value::null();

// Lists tables in the order they are inserted: lookups (user, types, warehouse, terms, ship
// method) first, then customers, vendors and items, then each document header before its lines.
// Keyed lookups are named by value, 100 for the single type, term or ship method row and 0
// elsewhere. Warehouse 100 is the North row here, while 1 is the new database's own location.
// Detail lines point to their document by its number (InvNomer, POrdNomer, ReceiverNomer,
// PaymentNomer); the invoice and order lines leave InvKey at 0 or -3.
QList<FixtureTable> describeCompany()
{
    // Every dated header row (invoices, sales and purchase orders, receipts, payments) carries
    // this one day.
    const QDate day(2026, 1, 10);
    return {
        {"Users", {"UserKey", "UserName"}, {{1, "clerk"}}},
        {"CustomerType", {"PKey", "CustomerType", "FullName"}, {{100, "Trade", "Trade"}}},
        {"VendorType", {"PKey", "VendorType", "FullName"}, {{100, "Wholesale", "Wholesale"}}},
        {"JobType", {"PKey", "JobType", "FullName"}, {{100, "Repairs", "Repairs"}}},
        {"Warehouse", {"PKey", "WarehouseName", "FullName"}, {{100, "North", "North"}}},
        {"PaymentTerms", {"PKey", "PaymentTerm"}, {{100, "Net 45"}}},
        {"ShipMethod", {"PKey", "ShippingMethod"}, {{100, "Courier"}}},
        {"Customer",
         {"CustomerKey", "CustomNomer", "FullName", "CompanyName", "Phone1", "CustomerType", "KeyCode", "Hold",
          "UserKey"},
         {
             {1, "ALPHA", "Alpha", "Alpha Ltd", "555-1", 100, "Retail", 0, 1},
             {2, "BETA", "Beta", "Beta Ltd", N, 0, N, 1, 0},
             {3, "GAMMA", "Gamma", "Gamma Ltd", N, 0, N, 0, 0},
             {4, "DELTA", "Delta", "Delta Ltd", N, 0, N, 0, 0},
         }},
        {"Vendor",
         {"VendorKey", "VendorNomer", "FullName", "CompanyName", "CustomerType", "KeyCode", "Type", "JobType",
          "JobStatus", "Hold", "UserKey"},
         {
             {1, "SUP", "Supplier", "Supplier Inc", 100, "Main", "Wholesale", 100, 1, 0, 1},
             {2, "IDLE", "Idle", "Idle Inc", 0, N, N, 0, 0, 0, 0},
         }},
        // 1 an ordinary stock item, 2 a service that gains nothing from
        // receipts, 3 an item that loses nothing by sales, 4 an assembly,
        // 5 an item without lines, 6 a group.
        {"Product",
         {"ProductKey", "ProductName", "FullName", "ProductCode", "InvDescription", "ProdType", "KeyCode",
          "YourCost", "SalesPrice", "ListPrice", "MinQuantity", "MaxQuantity", "TargetQuantity", "NonStock",
          "NonDepleting", "TaxInv", "TaxPO", "PrefVendorKey", "UserKey"},
         {
             {1, "Widget", "Widget", "W-1", "Widget sales", 2, "Hardware", 4.0, 10.0, 3.5, 5.0, 50.0, 20.0, 0, 0, 1,
              1, 1, 1},
             {2, "Install", "Install", "S-1", "Install", 1, N, 0.0, 30.0, 0.0, 0.0, 0.0, 0.0, 1, 0, 1, 0, 0, 0},
             {3, "Ticket", "Ticket", "T-1", "Ticket", 2, N, 2.0, 5.0, 2.0, 0.0, 0.0, 0.0, 0, 1, 0, 0, 0, 0},
             {4, "Kit", "Kit", "K-1", "Kit", 12, N, 20.0, 40.0, 0.0, 0.0, 0.0, 0.0, 0, 0, 1, 1, 0, 0},
             {5, "Desk", "Desk", "D-1", "Desk", 4, N, 100.0, 150.0, 0.0, 0.0, 0.0, 0.0, 0, 0, 1, 1, 0, 0},
             {6, "Bundle", "Bundle", "B-1", "Bundle", 7, N, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0, 0, 0, 0, 0, 0},
         }},
        // I1-I4 invoices with statuses 0, empty, 1 and 2; a sales receipt; a
        // transfer to location 100; a work order producing receipt line 9.
        {"Invoice",
         {"InvKey", "InvNomer", "TxnType", "Customer", "Date", "Status", "SubTotal", "Discount", "Total", "OrdKey",
          "Warehouse", "TermPkey", "KeyCode", "Salesperson", "UserKey"},
         {
             {1, "I1", 0, 1, day, 0, 100.0, 0.0, 100.0, 1, 1, 100, "Shop", "Ann", 1},
             {2, "I2", 0, 1, day, N, 50.0, 50.0, 50.0, 1, 1, 0, N, N, 0},
             {3, "I3", 0, 1, day, 1, 30.0, 10.0, 30.0, -1, 1, 0, N, N, 0},
             {4, "I4", 0, 1, day, 2, 20.0, 0.0, 20.0, -1, 1, 0, N, N, 0},
             {5, "sr000001", 1, 1, day, 0, 40.0, 0.0, 40.0, -1, 1, 0, N, N, 0},
             {6, "tr000001", 3, 0, day, 0, 0.0, 0.0, 0.0, 0, 1, 100, "Move", N, 0},
             {7, "wo000001", 2, 3, day, 0, 25.0, 0.0, 25.0, 9, 1, 0, "Build", N, 1},
         }},
        {"InvoiceDetail",
         {"InvDetKey", "InvKey", "InvNomer", "ProductKey", "Description", "Quantity", "UnitPrice", "Extention",
          "Serial", "OrdDetKey", "Warehouse", "VendorK", "ItemType", "Status"},
         {
             {1, 0, "I1", 1, "Widget sales", 2.0, 10.0, 20.0, "SN1", 1, 1, 1, 2, 0},
             {2, 0, "I1", 2, "Install", 1.0, 30.0, 30.0, N, 0, 1, 0, 1, 0},
             {3, 0, "I1", 3, "Ticket", 2.0, 5.0, 10.0, "", 2, 1, 0, 2, 0},
             {4, 0, "I1", 6, "Bundle", 1.0, 0.0, 0.0, N, 0, 1, 0, 7, 0},
             {5, 0, "I1", 99, "Old item", 1.0, 40.0, 40.0, N, 0, 1, 0, 2, 0},
             {6, 0, "I2", 3, "Ticket", 1.0, 50.0, 50.0, N, 0, 1, 0, 2, N},
             {7, 0, "I3", 1, "Widget sales", 1.0, 10.0, 10.0, N, 1, 1, 0, 2, 1},
             {8, 0, "I4", 1, "Widget sales", 7.0, 10.0, 70.0, N, 0, 1, 0, 2, 2},
             {9, 0, "sr000001", 1, "Widget sales", 1.0, 10.0, 10.0, N, 0, 100, 0, 2, 0},
             {10, -3, "tr000001", 1, "Widget sales", 3.0, 0.0, 0.0, N, 0, 1, 0, 2, 0},
             {11, -3, "wo000001", 1, "Widget sales", 2.0, 4.0, 8.0, N, 0, 1, 0, 2, 0},
         }},
        {"SOrder",
         {"InvKey", "InvNomer", "Customer", "Date", "Status", "Total", "KeyCode", "UserKey"},
         {
             {1, "S1", 1, day, 0, 160.0, "Web", 1},
             {2, "S2", 2, day, 1, 10.0, N, 0},
         }},
        {"OrderDetail",
         {"InvDetKey", "InvKey", "InvNomer", "ProductKey", "Description", "Quantity", "UnitPrice", "Extention",
          "Serial", "Status"},
         {
             {1, 0, "S1", 1, "Widget sales", 5.0, 10.0, 50.0, "", 0},
             {2, 0, "S1", 3, "Ticket", 1.0, 5.0, 5.0, N, 0},
             {3, 0, "S2", 1, "Widget sales", 4.0, 10.0, 40.0, "OS2", 1},
             {4, 0, "S2", 5, "Desk", 1.0, 150.0, 150.0, N, 3},
         }},
        {"POrder",
         {"POrdKey", "POrdNomer", "Vendor", "Date", "Status", "Total", "ShipMethod", "TermPkey", "KeyCode",
          "UserKey"},
         {
             {1, "P1", 1, day, 0, 95.0, 100, 100, "Stock", 1},
             {2, "P2", 1, day, 1, 500.0, 0, 0, N, 0},
         }},
        {"POrderDetail",
         {"POrdDetKey", "POrdNomer", "ProductKey", "ProductCode", "Description", "Quantity", "UnitPrice",
          "Extention", "Warehouse", "Customer", "Serial", "ItemType", "Status"},
         {
             {1, "P1", 1, "Widget", "Widget blue", 20.0, 4.0, 80.0, 1, 0, N, 2, 0},
             {2, "P1", 1, "Widget", "Widget red", 3.0, 5.0, 15.0, 100, 1, "S-9", 2, 0},
             {3, "P2", 1, "Widget", "Widget blue", 100.0, 4.0, 400.0, 1, 0, N, 2, 1},
             {4, "P1", 6, "Bundle", "Bundle", 1.0, 0.0, 0.0, 1, 0, N, 7, 0},
         }},
        // R1 status 0 and R2 status empty receive parts of P1; R3 is
        // cancelled; A1 is an adjustment.
        {"Receiver",
         {"ReceiverKey", "ReceiverNomer", "TxnType", "Vendor", "Date", "Status", "Total", "POrdKey", "POrdNomer",
          "TermsKey", "KeyCode", "VendorInv", "UserKey"},
         {
             {1, "R1", 0, 1, day, 0, 200.0, 1, "P1", 100, "Dock", "B-1", 1},
             {2, "R2", 0, 1, day, N, 80.0, 1, "P1", 0, N, N, 0},
             {3, "R3", 0, 1, day, 2, 999.0, 2, "P2", 0, N, N, 0},
             {4, "A1", 4, 0, day, 0, -4.0, 0, N, 0, N, N, 0},
         }},
        // Line 7 is the arrival of the transfer, line 9 the work order's assembly.
        {"ReceiverDetail",
         {"RecDetKey", "ReceiverNomer", "ProductKey", "ProductCode", "Description", "ToDayReceiv", "Quantity",
          "Costs", "ReceivPrice", "UnitPrice", "POrdDetKey", "Serial", "ItemType", "Warehouse", "Customer",
          "Status", "Transfer"},
         {
             {1, "R1", 1, "Widget", "Widget blue", 10.0, 20.0, 4.0, 3.5, 4.0, 1, "RS1", 2, 1, 0, 0, 0},
             {2, "R1", 3, "Ticket", "Ticket", 4.0, 4.0, 2.0, 2.0, 2.0, 0, N, 2, 1, 0, 0, 0},
             {3, "R1", 2, "Install", "Install", 2.0, 2.0, 0.0, 0.0, 0.0, 0, "", 1, 1, 0, 0, 0},
             {4, "R2", 1, "Widget", "Widget blue", 5.0, 20.0, 4.0, 3.5, 4.0, 1, N, 2, 1, 0, N, 0},
             {5, "R3", 1, "Widget", "Widget blue", 100.0, 100.0, 4.0, 3.5, 4.0, 3, N, 2, 1, 0, 2, 0},
             {6, "A1", 1, "Widget", "Widget sales", -1.0, 0.0, 4.0, 0.0, 0.0, 0, N, 2, 1, 0, 0, 0},
             {7, "t", 1, "Widget", "Widget sales", 3.0, 0.0, 0.0, 0.0, 0.0, 0, N, 2, 100, 0, 0, 6},
             {8, "R1", 6, "Bundle", "Bundle", 0.0, 0.0, 0.0, 0.0, 0.0, 0, N, 7, 1, 0, 0, 0},
             {9, "m", 4, "Kit", "Kit", 1.0, 0.0, 8.0, 0.0, 25.0, 0, "K-1", 12, 1, 3, 0, 0},
         }},
        {"Payment",
         {"PaymentKey", "PaymentNomer", "Customer", "Date", "Status", "PaidAmount", "Total", "Deposit", "KeyCode",
          "PaymentKind", "UserKey"},
         {
             {1, "PAY1", 1, day, 0, 60.0, 60.0, 0.0, "Cash", "Cash", 1},
             {2, "PAY2", 1, day, N, 10.0, 10.0, 0.0, N, N, 0},
             {3, "PAY3", 3, day, 0, 25.0, 0.0, 25.0, N, N, 0},
             {4, "PAY4", 4, day, 1, 12.0, 0.0, 12.0, N, N, 0},
             {5, "PAY5", 1, day, 1, 15.0, 15.0, 0.0, N, N, 0},
             {6, "PAY6", 1, day, 0, 30.0, 30.0, 0.0, N, N, 0},
             {7, "PAY7", 1, day, 4, 99.0, 99.0, 0.0, N, N, 0},
         }},
        {"PaymentDetail",
         {"PayDetKey", "PaymentNomer", "Payment", "InvKey", "InvNomer", "PaidAmount", "Status"},
         {
             {1, "PAY1", "Invoice", 1, "I1", 40.0, 0},
             {2, "PAY1", "Order", 1, "S1", 20.0, 0},
             {3, "PAY2", "Invoice", 1, "I1", 10.0, N},
             {4, "PAY5", "Invoice", 3, "I3", 15.0, 1},
             {5, "PAY6", "Order", 1, "S1", 30.0, 0},
             {6, "PAY7", "Invoice", 1, "I1", 99.0, 4},
         }},
        {"PaymentVen",
         {"PaymentKey", "PaymentNomer", "Customer", "Date", "Status", "PaidAmount", "Total", "Deposit", "KeyCode",
          "UserKey"},
         {
             {1, "VP1", 1, day, 0, 150.0, 150.0, 0.0, "Bank", 1},
             {2, "VP2", 1, day, N, 20.0, 20.0, 0.0, N, 0},
             {3, "VP3", 1, day, 1, 30.0, 30.0, 0.0, N, 0},
             {4, "VP4", 1, day, 2, 5.0, 5.0, 0.0, N, 0},
         }},
        {"PaymentDetailVen",
         {"PayDetKey", "PaymentNomer", "Payment", "InvKey", "InvNomer", "PaidAmount", "Status"},
         {
             {1, "VP1", "Receive", 1, "R1", 100.0, 0},
             {2, "VP1", "POrder", 1, "P1", 50.0, 0},
             {3, "VP2", "POrder", 1, "P1", 10.0, N},
             {4, "VP2", "Receive", 2, "R2", 10.0, N},
             {5, "VP3", "Receive", 1, "R1", 30.0, 1},
             {6, "VP4", "Receive", 1, "R1", 5.0, 2},
         }},
    };
}

// Builds one parameterized INSERT per table with one ? per column, so every row bound to it must
// hold exactly as many values as the table has columns, in the same order. For PaymentTerms it
// gives "INSERT INTO PaymentTerms (PKey, PaymentTerm) VALUES (?, ?)". Table and column names go
// into the text as they are, without quoting.
QString insertStatement(const FixtureTable &table)
{
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.name, table.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace

const QList<FixtureTable> &ViewFixture::tables()
{
    // Built on the first call into a function-local static, which C++ initializes once even when
    // several threads arrive together; every later call returns a reference to that same list.
    static const QList<FixtureTable> company = describeCompany();
    return company;
}

bool ViewFixture::insertInto(db::Connection &connection)
{
    // Delegates to the general overload with the cached company tables, so both follow the same
    // transaction and rollback rules.
    return insertInto(connection, tables());
}

bool ViewFixture::insertInto(db::Connection &connection, const QList<FixtureTable> &tables)
{
    // The rows are the test's own, balances as the fixture gives them.
    const FixtureWrites fixture;
    // The FixtureWrites object above lives until the function returns, so its scope covers the
    // whole transaction, from begin to commit or rollback. A failed begin answers false before any
    // row is sent.
    if (!connection.beginTransaction())
        return false;
    // Tables go in list order and rows in their order within each table, so a table's rows reach
    // the database after those of every table listed before it.
    for (const FixtureTable &table : tables) {
        const QString sql = insertStatement(table);
        for (const QList<Value> &row : table.rows) {
            // Values are bound rather than written into the SQL, so strings and dates need no
            // quoting. The first row the connection rejects ends the whole load; errorsOf on the
            // connection can tell a failing test why.
            if (!connection.execute(sql, row)) {
                // Undoes every row inserted so far in this transaction, earlier tables included;
                // the rollback's own result is not checked.
                connection.rollbackTransaction();
                return false;
            }
        }
    }
    // A commit that fails answers false even though every row was accepted.
    return connection.commitTransaction();
}

}  // namespace tiz::test
