// Deleting master data: every table that refers to a record blocks its
// delete and is named; an unused record goes with its dependants at once.

#include "lists/engine/listmode.h"
#include "lists/records/recorddeleter.h"
#include "listsdatabase.h"

#include <functional>

using namespace tiz;
using namespace tiz::lists;

namespace {

// Fixture for the delete tests, built on ListsDatabaseTest. It adds rows, gives back their keys
// and counts the rows that still hold a key. The base class's run is made public so the case
// lambdas, which get the fixture by reference, can insert their own referring rows.
class RecordDeleterDb : public tiz::test::ListsDatabaseTest
{
public:
    using ListsDatabaseTest::run;

protected:
    // Adds a row and returns its key.
    qint64 add(const QString &table, const QString &keyColumn, const QString &columns,
        const QList<Value> &values)
    {
        // One placeholder per bound value, so the statement always binds exactly the values given;
        // three values give "?, ?, ?".
        QStringList marks;
        // An empty values list leaves marks empty and yields "VALUES ()".
        for (int i = 0; i < values.size(); ++i)
            marks << "?";
        // columns is pasted in as given, so it must be a comma-separated list in the same order as
        // values, such as "ProductName, FullName, ProdType" for { "S", "Set", 7 }.
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(", ")),
            values);
        // The new row's key is read back as the table's greatest key. This holds only while keys
        // rise with each insert and nothing else inserts into the table between the two
        // statements.
        return scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table)).toInteger();
    }
    // Adds a record of the mode's kind that has only its name set, and returns its key.
    qint64 addRecord(const ListMode &mode, const QString &name)
    {
        // The name column depends on the mode; for example, regim "ShipVia" writes
        // "ShippingMethod", while "Customer", "Vendor", "Warehouse" and any other regim not listed
        // fall back to "FullName".
        const QString nameColumn = mode.regim == QLatin1String("PaymentTerms") ? "PaymentTerm"
            : mode.regim == QLatin1String("Comments")                          ? "Comments"
            : mode.regim == QLatin1String("CustomerTax")                       ? "TaxCode"
            : mode.regim == QLatin1String("ShipVia")                           ? "ShippingMethod"
            : mode.regim == QLatin1String("PaymentMethod")                     ? "PaymentMethod"
                                                                               : "FullName";
        // A single column and a single value, so add builds "INSERT INTO <table> (<nameColumn>)
        // VALUES (?)".
        return add(mode.table, mode.keyColumn, nameColumn, { Value(name) });
    }
    // Number of rows in the mode's table whose key column equals key: 1 while the record stands, 0
    // once it is deleted.
    int rowsWithKey(const ListMode &mode, qint64 key)
    {
        // count is given the table and a WHERE clause, with the key bound to its one placeholder.
        return count(
            QStringLiteral("%1 WHERE %2 = ?").arg(mode.table, mode.keyColumn), { Value(key) });
    }
};

} // namespace

// Each case adds a fresh record of one kind and a row that refers to it. The delete must then be
// refused, the message must open with the expected text, and the record must still be there.
TEST_F(RecordDeleterDb, EachReferringTableBlocksTheDelete)
{
    using Setup = std::function<void(RecordDeleterDb &, qint64)>;
    // An unnamed struct type, so the table holds one row per referring table, with any number of
    // rows per kind.
    const struct
    {
        // The list mode's name, looked up through findListMode.
        const char *regim;
        // Inserts the referring rows into the fixture's database; the second argument is the key
        // of the record under test.
        Setup refer;
        // The expected opening of the refusal message. Where it stops at "from: ", whatever
        // follows is not checked.
        QString message;
    } cases[] = {
        { "Customer",
            [](RecordDeleterDb &t, qint64 k) {
                // The customer key goes into Payment.Customer. The payment number "P-1" is
                // expected in the message, written after "Payment # ".
                t.run("INSERT INTO Payment (PaymentNomer, Date, Customer) VALUES ('P-1', ?, ?)",
                    { Value(QDate(2024, 5, 6)), Value(k) });
            },
            "You can not delete this Customer. You should at first delete Payments:\r\n Payment # "
            "P-1 from: " },
        { "Customer",
            [](RecordDeleterDb &t, qint64 k) {
                // A job is a Customer row whose Parent is the record under test, at Sublevel 1.
                // Its FullName "X:Job" is listed, followed by "; ".
                t.run("INSERT INTO Customer (CustomNomer, FullName, Parent, Sublevel) VALUES ('J', "
                      "'X:Job', ?, 1)",
                    { Value(k) });
            },
            "You can not delete this Customer. You should at first delete its Jobs:\r\n X:Job; " },
        { "Customer",
            [](RecordDeleterDb &t, qint64 k) {
                // TxnType 0 on an Invoice row; the message heading is the one for Invoices.
                t.run("INSERT INTO Invoice (InvNomer, TxnType, Date, Customer) VALUES ('I-7', 0, "
                      "?, ?)",
                    { Value(QDate(2024, 1, 2)), Value(k) });
            },
            "You can not delete this Customer. You should at first delete Invoices:\r\n Invoice # "
            "I-7 from: " },
        { "Vendor",
            [](RecordDeleterDb &t, qint64 k) {
                // The vendor is named as the item's preferred vendor. The item is listed by its
                // FullName "Widget", not by ProductName "W".
                t.run("INSERT INTO Product (ProductName, FullName, PrefVendorKey) VALUES ('W', "
                      "'Widget', ?)",
                    { Value(k) });
            },
            "You can not delete this Vendor. It is the preferred vendor or tax agency of such "
            "Items: \r\n Widget; " },
        { "Vendor",
            [](RecordDeleterDb &t, qint64 k) {
                // Vendor payments keep the vendor key in PaymentVen's Customer column.
                t.run("INSERT INTO PaymentVen (PaymentNomer, Date, Customer) VALUES ('V-1', ?, ?)",
                    { Value(QDate(2024, 2, 3)), Value(k) });
            },
            "You can not delete this Vendor. You should at first delete Vendor Payments:\r\n "
            "Payment # V-1 from: " },
        { "Product",
            [](RecordDeleterDb &t, qint64 k) {
                // The set is added with no key bound; ProdType 7 is the same value the set rows in
                // the later tests use.
                t.run("INSERT INTO Product (ProductName, FullName, ProdType) VALUES ('G', 'Gift "
                      "set', 7)");
                // The subquery picks the set just added as the group, and the record under test
                // becomes its component. The set's FullName "Gift set" is what the message lists.
                t.run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES "
                      "((SELECT MAX(ProductKey) FROM Product), ?, 2)",
                    { Value(k) });
            },
            "You can not delete this Product. This product is a component of such Items: \r\n Gift "
            "set; " },
        { "Product",
            [](RecordDeleterDb &t, qint64 k) {
                // Two receiving lists use the same product.
                t.run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey) VALUES ('R-1', ?)",
                    { Value(k) });
                // The expected text lists both, "# R-1; # R-2; ", in the order they were added.
                t.run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey) VALUES ('R-2', ?)",
                    { Value(k) });
            },
            "You can not delete this Product. This product is used in such Receiving Lists: \r\n# "
            "R-1; # R-2; " },
        { "Warehouse",
            [](RecordDeleterDb &t, qint64 k) {
                // Location messages end each entry with "\r\n" rather than "; ".
                t.run("INSERT INTO ReceiverDetail (ReceiverNomer, Warehouse) VALUES ('R-9', ?)",
                    { Value(k) });
            },
            "You can not delete this Location. You should at first delete Item Receipts:\r\n Item "
            "Receipt # R-9\r\n" },
        // An invoice with three lines at the location, another with one:
        // each invoice is listed once.
        { "Warehouse",
            [](RecordDeleterDb &t, qint64 k) {
                // Four invoice lines: 0000017 three times and 0000018 once. The expected message
                // names each number only once, 0000017 before 0000018, so lines are grouped per
                // invoice.
                for (const char *number : { "0000017", "0000017", "0000018", "0000017" })
                    t.run("INSERT INTO InvoiceDetail (InvNomer, Warehouse) VALUES (?, ?)",
                        { Value(QString::fromLatin1(number)), Value(k) });
            },
            "You can not delete this Location. You should at first delete Invoices:\r\n Invoice # "
            "0000017\r\n Invoice # 0000018\r\n" },
        { "PaymentTerms",
            [](RecordDeleterDb &t, qint64 k) {
                // Sale orders keep the term in TermPkey, and the order is listed as "# S-1; ".
                t.run("INSERT INTO SOrder (InvNomer, TermPkey) VALUES ('S-1', ?)", { Value(k) });
            },
            "You can not delete this term. This term is used in such Sale Orders: \r\n# S-1; " },
        { "PaymentTerms",
            [](RecordDeleterDb &t, qint64 k) {
                // A vendor that uses the term through its Terms column is listed by FullName.
                t.run(
                    "INSERT INTO Vendor (VendorNomer, FullName, Terms) VALUES ('V', 'Supplier', ?)",
                    { Value(k) });
            },
            "You can not delete this term. This term is used in such Vendors: \r\n Supplier; " },
        { "VendorType",
            [](RecordDeleterDb &t, qint64 k) {
                // A vendor type is stored in Vendor's CustomerType column.
                t.run("INSERT INTO Vendor (VendorNomer, FullName, CustomerType) VALUES ('V', "
                      "'Acme', ?)",
                    { Value(k) });
            },
            "You can not delete this type. This type is used in such Vendors: \r\n Acme; " },
        { "ShipVia",
            [](RecordDeleterDb &t, qint64 k) {
                // An estimate that uses the shipping method is listed by its number, "# E-4; ".
                t.run(
                    "INSERT INTO Estimate (InvNomer, ShipMethod) VALUES ('E-4', ?)", { Value(k) });
            },
            "You can not delete this shipping method. This method is used in such Estimates: \r\n# "
            "E-4; " },
        { "PaymentMethod",
            [](RecordDeleterDb &t, qint64 k) {
                // Only the payment number and the method are set on this Payment row.
                t.run("INSERT INTO Payment (PaymentNomer, PaymentMethod) VALUES ('P-8', ?)",
                    { Value(k) });
            },
            "You can not delete this Payment method. This method is used in such Payments: \r\n# "
            "P-8; " },
        { "CustomerTax",
            [](RecordDeleterDb &t, qint64 k) {
                // A customer's sales tax code is kept in SalesTaxCode, and the customer is listed
                // by FullName.
                t.run("INSERT INTO Customer (CustomNomer, FullName, SalesTaxCode) VALUES ('C', "
                      "'Taxed Co', ?)",
                    { Value(k) });
            },
            "You can not delete this tax code. This tax code is used in such Customers: \r\n Taxed "
            "Co; " },
    };
    // All cases share one database, so rows from earlier cases stay in place. They refer to other
    // keys, because each case adds a record of its own.
    for (const auto &c : cases) {
        // The regim must name a known mode, since the result is dereferenced without a check.
        const ListMode &mode = *findListMode(c.regim);
        // addRecord returns the greatest key in the mode's table, which is the record just added.
        const qint64 key = addRecord(mode, "Used one");
        c.refer(*this, key);
        // The database, the mode and the key are all the delete needs; the fixture checks the
        // outcome and the message in the result.
        const RecordDeleter::Result result = RecordDeleter::remove(db(), mode, key);
        // ASSERT stops the whole test at the first case that is not refused. The first database
        // error, or an empty description when there is none, is printed with the mode's name.
        ASSERT_EQ(result.outcome, RecordDeleter::Outcome::Refused)
            << c.regim << ": " << db().errors().value(0).description.toStdString();
        // Only a prefix is compared, so listed entries after the expected text do not break the
        // case.
        EXPECT_TRUE(result.message.startsWith(c.message)) << result.message.toStdString();
        // A refusal must leave the record in its table.
        EXPECT_EQ(rowsWithKey(mode, key), 1) << c.regim;
    }
}

// For each list mode, a record with nothing referring to it must be deleted.
TEST_F(RecordDeleterDb, AnUnusedRecordOfEveryModeIsDeleted)
{
    // listModeNames supplies the names, so a mode added there is covered here without changing the
    // test.
    for (const QString &regim : listModeNames()) {
        const ListMode &mode = *findListMode(regim);
        // Only the name column is filled; every other column keeps its default.
        const qint64 key = addRecord(mode, "Unused");
        // No referring rows exist, so any outcome other than Deleted points at the mode's own
        // delete or at its checks.
        const RecordDeleter::Result result = RecordDeleter::remove(db(), mode, key);
        // EXPECT rather than ASSERT, so one failing mode does not hide the others.
        EXPECT_EQ(result.outcome, RecordDeleter::Outcome::Deleted)
            << regim.toStdString() << ": " << db().errors().value(0).description.toStdString();
        // A Deleted outcome alone is not enough: the row must also be gone from the table.
        EXPECT_EQ(rowsWithKey(mode, key), 0) << regim.toStdString();
    }
}

// Deleting a set also removes its component rows and its picture, while another set that shares a
// component keeps its own.
TEST_F(RecordDeleterDb, AnItemGoesWithItsPictureAndComponentList)
{
    // The mode is read once and used for both deletes below.
    const ListMode &mode = *findListMode("Product");
    // part is a plain item with no ProdType given.
    const qint64 part
        = add("Product", "ProductKey", "ProductName, FullName", { Value("P"), Value("Part") });
    // set and other are both added with ProdType 7.
    const qint64 set = add("Product", "ProductKey", "ProductName, FullName, ProdType",
        { Value("S"), Value("Set"), Value(7) });
    const qint64 other = add("Product", "ProductKey", "ProductName, FullName, ProdType",
        { Value("O"), Value("Other set"), Value(7) });
    // part is a component of set with quantity 1.
    run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 1)",
        { Value(set), Value(part) });
    // part is also a component of other, with quantity 3; that 3 later identifies other's row.
    run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 3)",
        { Value(other), Value(part) });
    // The picture bytes are only content; the test counts ImageP rows and never reads them back.
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)",
        { Value(set), Value(QByteArray("GIF89a")) });
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)",
        { Value(other), Value(QByteArray("GIF89a")) });

    // set is referred to by no other row, so its delete must go through before the checks below.
    ASSERT_EQ(RecordDeleter::remove(db(), mode, set).outcome, RecordDeleter::Outcome::Deleted);
    // The item row is gone.
    EXPECT_EQ(count("Product WHERE ProductKey = ?", { Value(set) }), 0);
    // Rows where set is the group are gone with it.
    EXPECT_EQ(count("ProductSet WHERE ProductGroup = ?", { Value(set) }), 0);
    // Its picture is gone too.
    EXPECT_EQ(count("ImageP WHERE ProductKey = ?", { Value(set) }), 0);
    // The other set keeps its components and picture; the part stays in use.
    EXPECT_EQ(column("SELECT Quantity FROM ProductSet WHERE ProductGroup = ?", { Value(other) }),
        QStringList { "3" });
    // other's picture is untouched.
    EXPECT_EQ(count("ImageP WHERE ProductKey = ?", { Value(other) }), 1);
    // part is still a component of other, so its delete is refused even though set no longer uses
    // it.
    EXPECT_EQ(RecordDeleter::remove(db(), mode, part).outcome, RecordDeleter::Outcome::Refused);
}

// A delete that fails partway leaves the item and its picture as they were.
TEST_F(RecordDeleterDb, AFailedDeleteLeavesEverythingInPlace)
{
    // The real Product mode, from which a broken copy is made below.
    const ListMode &mode = *findListMode("Product");
    // A set with a picture, so the delete has a dependant row to remove first.
    const qint64 set = add("Product", "ProductKey", "ProductName, FullName, ProdType",
        { Value("S"), Value("Set"), Value(7) });
    // A single ImageP row for the set.
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)",
        { Value(set), Value(QByteArray("x")) });
    // The item's own delete fails after its picture went: the picture comes back.
    ListMode broken = mode;
    // Product has no such column, so statements on the item's key column fail, while the picture
    // delete, which works on ImageP, can still run first.
    broken.keyColumn = "NoSuchColumn";
    // The outcome is Failed, not Refused, because no reference stopped the delete.
    EXPECT_EQ(RecordDeleter::remove(db(), broken, set).outcome, RecordDeleter::Outcome::Failed);
    // The failed statement leaves an error on the database.
    EXPECT_FALSE(db().errors().isEmpty());
    // The picture row is back, so its delete was undone along with the failed one.
    EXPECT_EQ(count("ImageP WHERE ProductKey = ?", { Value(set) }), 1);
    // The item itself was never deleted.
    EXPECT_EQ(count("Product WHERE ProductKey = ?", { Value(set) }), 1);
}

// One row for every table that refers to a record of each kind: the delete
// is refused with that table's message while the row stands, and goes
// through once it is gone.
TEST_F(RecordDeleterDb, EveryReferenceRefusesTheDeleteUntilItIsGone)
{
    // One referring table per case, with the statements that add and remove its rows.
    struct Case
    {
        // The list mode's name.
        const char *regim;
        QStringList refer;  // the record's key bound to every '?'
        // Statements that remove what refer added; the key is bound the same way.
        QStringList unrefer;
        // The exact first line of the refusal, which the check follows with "\r\n".
        const char *message;
        // nullptr skips the check on the message's tail.
        const char *entry = nullptr;  // and how the row is listed
    };
    // Some modes are referred to through more than one column of a table, such as Invoice's
    // TaxCode and TaxCode2 for items. A location is also referred to through Invoice.TermPkey on
    // rows with TxnType 2 and 3.
    const Case cases[] = {
        // Customers
        { "Customer", { "INSERT INTO Invoice (InvNomer, TxnType, Customer) VALUES ('I-1', 0, ?)" },
            { "DELETE FROM Invoice WHERE Customer = ?" },
            "You can not delete this Customer. You should at first delete Invoices:" },
        { "Customer", { "INSERT INTO SOrder (InvNomer, Customer) VALUES ('S-1', ?)" },
            { "DELETE FROM SOrder WHERE Customer = ?" },
            "You can not delete this Customer. You should at first delete Sale Orders:" },
        { "Customer", { "INSERT INTO Estimate (InvNomer, Customer) VALUES ('E-1', ?)" },
            { "DELETE FROM Estimate WHERE Customer = ?" },
            "You can not delete this Customer. You should at first delete Estimates:" },
        { "Customer", { "INSERT INTO Payment (PaymentNomer, Customer) VALUES ('P-1', ?)" },
            { "DELETE FROM Payment WHERE Customer = ?" },
            "You can not delete this Customer. You should at first delete Payments:" },
        { "Customer",
            { "INSERT INTO Customer (CustomNomer, FullName, Parent, Sublevel) VALUES ('J', 'X:Job', ?, 1)" },
            { "DELETE FROM Customer WHERE Parent = ?" },
            "You can not delete this Customer. You should at first delete its Jobs:" },
        { "Customer", { "INSERT INTO POrderDetail (POrdNomer, Customer) VALUES ('PO-1', ?)" },
            { "DELETE FROM POrderDetail WHERE Customer = ?" },
            "You can not delete this Customer. It is named in such Purchase Orders: " },
        { "Customer", { "INSERT INTO Receiver (ReceiverNomer, TxnType, TermsKey) VALUES ('A-1', 4, ?)" },
            { "DELETE FROM Receiver WHERE TermsKey = ?" },
            "You can not delete this Customer. You should at first delete Adjustments:" },
        { "Customer", { "INSERT INTO ReceiverDetail (ReceiverNomer, Customer) VALUES ('R-6', ?)" },
            { "DELETE FROM ReceiverDetail WHERE Customer = ?" },
            "You can not delete this Customer. It is named in such Receiving Lists: ", "# R-6; " },
        // A work order's made row, and a transfer's arriving row, are told by their orders.
        { "Customer",
            { "INSERT INTO ReceiverDetail (ReceiverNomer, Customer) VALUES ('m', ?)",
                "INSERT INTO Invoice (InvNomer, TxnType, OrdKey) VALUES ('WO-1', 2, (SELECT MAX(RecDetKey) FROM "
                "ReceiverDetail))" },
            { "DELETE FROM ReceiverDetail WHERE Customer = ?", "DELETE FROM Invoice WHERE InvNomer = 'WO-1'" },
            "You can not delete this Customer. It is named in such Work Orders and Transfers: ", "# WO-1; " },
        { "Customer",
            { "INSERT INTO Invoice (InvNomer, TxnType) VALUES ('TR-1', 3)",
                "INSERT INTO ReceiverDetail (ReceiverNomer, Customer, Transfer) VALUES ('t', ?, (SELECT MAX(InvKey) "
                "FROM Invoice))" },
            { "DELETE FROM ReceiverDetail WHERE Customer = ?", "DELETE FROM Invoice WHERE InvNomer = 'TR-1'" },
            "You can not delete this Customer. It is named in such Work Orders and Transfers: ", "# TR-1; " },
        // Vendors
        { "Vendor", { "INSERT INTO POrder (POrdNomer, Vendor) VALUES ('PO-2', ?)" },
            { "DELETE FROM POrder WHERE Vendor = ?" },
            "You can not delete this Vendor. You should at first delete Purchase Orders:" },
        { "Vendor", { "INSERT INTO Receiver (ReceiverNomer, TxnType, Vendor) VALUES ('R-1', 0, ?)" },
            { "DELETE FROM Receiver WHERE Vendor = ?" },
            "You can not delete this Vendor. You should at first delete Receiving Lists:" },
        { "Vendor", { "INSERT INTO PaymentVen (PaymentNomer, Customer) VALUES ('V-1', ?)" },
            { "DELETE FROM PaymentVen WHERE Customer = ?" },
            "You can not delete this Vendor. You should at first delete Vendor Payments:" },
        { "Vendor",
            { "INSERT INTO Vendor (VendorNomer, FullName, Parent, Sublevel) VALUES ('J', 'X:Job', ?, 1)" },
            { "DELETE FROM Vendor WHERE Parent = ?" },
            "You can not delete this Vendor. You should at first delete its Jobs:" },
        { "Vendor", { "INSERT INTO Product (ProductName, FullName, PrefVendorKey) VALUES ('W', 'Widget', ?)" },
            { "DELETE FROM Product WHERE PrefVendorKey = ?" },
            "You can not delete this Vendor. It is the preferred vendor or tax agency of such Items: " },
        { "Vendor", { "INSERT INTO Product (ProductName, FullName, TaxAgency) VALUES ('T', 'Tax', ?)" },
            { "DELETE FROM Product WHERE TaxAgency = ?" },
            "You can not delete this Vendor. It is the preferred vendor or tax agency of such Items: " },
        { "Vendor", { "INSERT INTO InvoiceDetail (InvNomer, VendorK) VALUES ('I-2', ?)" },
            { "DELETE FROM InvoiceDetail WHERE VendorK = ?" },
            "You can not delete this Vendor. It is named in such Invoices: " },
        { "Vendor", { "INSERT INTO OrderDetail (InvNomer, VendorK) VALUES ('S-9', ?)" },
            { "DELETE FROM OrderDetail WHERE VendorK = ?" },
            "You can not delete this Vendor. It is named in such Sale Orders: ", "# S-9; " },
        { "Vendor", { "INSERT INTO EstimateDetail (InvNomer, VendorK) VALUES ('E-9', ?)" },
            { "DELETE FROM EstimateDetail WHERE VendorK = ?" },
            "You can not delete this Vendor. It is named in such Estimates: ", "# E-9; " },
        // Items
        { "Product", { "INSERT INTO InvoiceDetail (InvNomer, ProductKey) VALUES ('I-3', ?)" },
            { "DELETE FROM InvoiceDetail WHERE ProductKey = ?" },
            "You can not delete this Product. This product is used in such Invoices: " },
        { "Product", { "INSERT INTO OrderDetail (InvNomer, ProductKey) VALUES ('S-2', ?)" },
            { "DELETE FROM OrderDetail WHERE ProductKey = ?" },
            "You can not delete this Product. This product is used in such Sale Orders: " },
        { "Product", { "INSERT INTO EstimateDetail (InvNomer, ProductKey) VALUES ('E-2', ?)" },
            { "DELETE FROM EstimateDetail WHERE ProductKey = ?" },
            "You can not delete this Product. This product is used in such Estimates: " },
        { "Product", { "INSERT INTO POrderDetail (POrdNomer, ProductKey) VALUES ('PO-3', ?)" },
            { "DELETE FROM POrderDetail WHERE ProductKey = ?" },
            "You can not delete this Product. This product is used in such Purchase Orders: " },
        { "Product", { "INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey) VALUES ('R-2', ?)" },
            { "DELETE FROM ReceiverDetail WHERE ProductKey = ?" },
            "You can not delete this Product. This product is used in such Receiving Lists: " },
        { "Product",
            { "INSERT INTO Product (ProductName, FullName, ProdType) VALUES ('G', 'Gift set', 7)",
                "INSERT INTO ProductSet (ProductGroup, Component, Quantity) "
                "VALUES ((SELECT MAX(ProductKey) FROM Product), ?, 2)" },
            { "DELETE FROM ProductSet WHERE Component = ?" },
            "You can not delete this Product. This product is a component of such Items: " },
        { "Product", { "INSERT INTO Invoice (InvNomer, TaxCode) VALUES ('I-4', ?)" },
            { "DELETE FROM Invoice WHERE TaxCode = ?" },
            "You can not delete this Product. This tax item is used in such Invoices: " },
        { "Product", { "INSERT INTO Invoice (InvNomer, TaxCode2) VALUES ('I-5', ?)" },
            { "DELETE FROM Invoice WHERE TaxCode2 = ?" },
            "You can not delete this Product. This tax item is used in such Invoices: " },
        { "Product", { "INSERT INTO Customer (CustomNomer, FullName, ItemSalesTax) VALUES ('C', 'Taxed', ?)" },
            { "DELETE FROM Customer WHERE ItemSalesTax = ?" },
            "You can not delete this Product. This tax item is used by such Customers: " },
        // Locations
        { "Warehouse", { "INSERT INTO InvoiceDetail (InvNomer, Warehouse) VALUES ('I-6', ?)" },
            { "DELETE FROM InvoiceDetail WHERE Warehouse = ?" },
            "You can not delete this Location. You should at first delete Invoices:" },
        { "Warehouse", { "INSERT INTO OrderDetail (InvNomer, Warehouse) VALUES ('S-3', ?)" },
            { "DELETE FROM OrderDetail WHERE Warehouse = ?" },
            "You can not delete this Location. You should at first delete Sale Orders:" },
        { "Warehouse", { "INSERT INTO EstimateDetail (InvNomer, Warehouse) VALUES ('E-3', ?)" },
            { "DELETE FROM EstimateDetail WHERE Warehouse = ?" },
            "You can not delete this Location. You should at first delete Estimates:" },
        { "Warehouse", { "INSERT INTO ReceiverDetail (ReceiverNomer, Warehouse) VALUES ('R-3', ?)" },
            { "DELETE FROM ReceiverDetail WHERE Warehouse = ?" },
            "You can not delete this Location. You should at first delete Item Receipts:" },
        { "Warehouse", { "INSERT INTO POrderDetail (POrdNomer, Warehouse) VALUES ('PO-4', ?)" },
            { "DELETE FROM POrderDetail WHERE Warehouse = ?" },
            "You can not delete this Location. You should at first delete Purchase Orders:" },
        { "Warehouse", { "INSERT INTO Invoice (InvNomer, TxnType, Warehouse) VALUES ('I-7', 0, ?)" },
            { "DELETE FROM Invoice WHERE Warehouse = ?" },
            "You can not delete this Location. You should at first delete Work Orders and Transfers:" },
        { "Warehouse", { "INSERT INTO Invoice (InvNomer, TxnType, TermPkey) VALUES ('W-1', 2, ?)" },
            { "DELETE FROM Invoice WHERE TermPkey = ?" },
            "You can not delete this Location. You should at first delete Work Orders and Transfers:" },
        { "Warehouse", { "INSERT INTO Invoice (InvNomer, TxnType, TermPkey) VALUES ('T-1', 3, ?)" },
            { "DELETE FROM Invoice WHERE TermPkey = ?" },
            "You can not delete this Location. You should at first delete Work Orders and Transfers:" },
        { "Warehouse", { "INSERT INTO Warehouse (FullName, Parent) VALUES ('Shelf', ?)" },
            { "DELETE FROM Warehouse WHERE Parent = ?" },
            "You can not delete this Location. It has such Sublocations: " },
        // Terms
        { "PaymentTerms", { "INSERT INTO Invoice (InvNomer, TxnType, TermPkey) VALUES ('I-8', 0, ?)" },
            { "DELETE FROM Invoice WHERE TermPkey = ?" },
            "You can not delete this term. This term is used in such Invoices: " },
        { "PaymentTerms", { "INSERT INTO SOrder (InvNomer, TermPkey) VALUES ('S-4', ?)" },
            { "DELETE FROM SOrder WHERE TermPkey = ?" },
            "You can not delete this term. This term is used in such Sale Orders: " },
        { "PaymentTerms", { "INSERT INTO POrder (POrdNomer, TermPkey) VALUES ('PO-5', ?)" },
            { "DELETE FROM POrder WHERE TermPkey = ?" },
            "You can not delete this term. This term is used in such Purchase Orders: " },
        { "PaymentTerms", { "INSERT INTO Receiver (ReceiverNomer, TxnType, TermsKey) VALUES ('R-4', 0, ?)" },
            { "DELETE FROM Receiver WHERE TermsKey = ?" },
            "You can not delete this term. This term is used in such Receiving Lists: " },
        { "PaymentTerms", { "INSERT INTO Customer (CustomNomer, FullName, Terms) VALUES ('C', 'Termed', ?)" },
            { "DELETE FROM Customer WHERE Terms = ?" },
            "You can not delete this term. This term is used in such Customers: " },
        { "PaymentTerms", { "INSERT INTO Vendor (VendorNomer, FullName, Terms) VALUES ('V', 'Termed', ?)" },
            { "DELETE FROM Vendor WHERE Terms = ?" },
            "You can not delete this term. This term is used in such Vendors: " },
        // Types
        { "CustomerType", { "INSERT INTO Customer (CustomNomer, FullName, CustomerType) VALUES ('C', 'Typed', ?)" },
            { "DELETE FROM Customer WHERE CustomerType = ?" },
            "You can not delete this type. This type is used in such Customers: " },
        { "CustomerType", { "INSERT INTO CustomerType (FullName, Parent) VALUES ('Sub', ?)" },
            { "DELETE FROM CustomerType WHERE Parent = ?" },
            "You can not delete this type. It has such Subtypes: " },
        { "JobType", { "INSERT INTO Customer (CustomNomer, FullName, JobType) VALUES ('C', 'Job', ?)" },
            { "DELETE FROM Customer WHERE JobType = ?" },
            "You can not delete this job type. This job type is used in such Customers: " },
        { "JobType", { "INSERT INTO JobType (FullName, Parent) VALUES ('Sub', ?)" },
            { "DELETE FROM JobType WHERE Parent = ?" },
            "You can not delete this job type. It has such Subtypes: " },
        { "VendorType", { "INSERT INTO Vendor (VendorNomer, FullName, CustomerType) VALUES ('V', 'Typed', ?)" },
            { "DELETE FROM Vendor WHERE CustomerType = ?" },
            "You can not delete this type. This type is used in such Vendors: " },
        { "VendorType", { "INSERT INTO VendorType (FullName, Parent) VALUES ('Sub', ?)" },
            { "DELETE FROM VendorType WHERE Parent = ?" },
            "You can not delete this type. It has such Subtypes: " },
        // Tax codes, shipping and payment methods
        { "CustomerTax", { "INSERT INTO Customer (CustomNomer, FullName, SalesTaxCode) VALUES ('C', 'Taxed', ?)" },
            { "DELETE FROM Customer WHERE SalesTaxCode = ?" },
            "You can not delete this tax code. This tax code is used in such Customers: " },
        { "CustomerTax", { "INSERT INTO Invoice (InvNomer, TaxCodeCust) VALUES ('I-8', ?)" },
            { "DELETE FROM Invoice WHERE TaxCodeCust = ?" },
            "You can not delete this tax code. This tax code is used in such Invoices: " },
        { "CustomerTax", { "INSERT INTO SOrder (InvNomer, TaxCodeCust) VALUES ('S-8', ?)" },
            { "DELETE FROM SOrder WHERE TaxCodeCust = ?" },
            "You can not delete this tax code. This tax code is used in such Sale Orders: " },
        { "CustomerTax", { "INSERT INTO Estimate (InvNomer, TaxCodeCust) VALUES ('E-8', ?)" },
            { "DELETE FROM Estimate WHERE TaxCodeCust = ?" },
            "You can not delete this tax code. This tax code is used in such Estimates: " },
        { "CustomerTax", { "INSERT INTO Product (ProductName, FullName, TaxCode) VALUES ('T', 'Taxed item', ?)" },
            { "DELETE FROM Product WHERE TaxCode = ?" },
            "You can not delete this tax code. This tax code is used in such Items: " },
        { "ShipVia", { "INSERT INTO Invoice (InvNomer, ShipMethod) VALUES ('I-9', ?)" },
            { "DELETE FROM Invoice WHERE ShipMethod = ?" },
            "You can not delete this shipping method. This method is used in such Invoices: " },
        { "ShipVia", { "INSERT INTO SOrder (InvNomer, ShipMethod) VALUES ('S-5', ?)" },
            { "DELETE FROM SOrder WHERE ShipMethod = ?" },
            "You can not delete this shipping method. This method is used in such Sale Orders: " },
        { "ShipVia", { "INSERT INTO Estimate (InvNomer, ShipMethod) VALUES ('E-4', ?)" },
            { "DELETE FROM Estimate WHERE ShipMethod = ?" },
            "You can not delete this shipping method. This method is used in such Estimates: " },
        { "ShipVia", { "INSERT INTO POrder (POrdNomer, ShipMethod) VALUES ('PO-6', ?)" },
            { "DELETE FROM POrder WHERE ShipMethod = ?" },
            "You can not delete this shipping method. This method is used in such Purchase Orders: " },
        { "PaymentMethod", { "INSERT INTO Product (ProductName, FullName, PaymentMethod) VALUES ('M', 'Card', ?)" },
            { "DELETE FROM Product WHERE PaymentMethod = ?" },
            "You can not delete this Payment method. This method is used in the next Payment Items: " },
        { "PaymentMethod", { "INSERT INTO Payment (PaymentNomer, PaymentMethod) VALUES ('P-2', ?)" },
            { "DELETE FROM Payment WHERE PaymentMethod = ?" },
            "You can not delete this Payment method. This method is used in such Payments: " },
        { "PaymentMethod", { "INSERT INTO PaymentVen (PaymentNomer, PaymentMethod) VALUES ('V-2', ?)" },
            { "DELETE FROM PaymentVen WHERE PaymentMethod = ?" },
            "You can not delete this Payment method. This method is used in such Vendor Payments: " },
        { "PaymentMethod", { "INSERT INTO Invoice (InvNomer, TxnType, TermPkey) VALUES ('R-5', 1, ?)" },
            { "DELETE FROM Invoice WHERE TermPkey = ?" },
            "You can not delete this Payment method. This method is used in such Sales Receipts: " },
    };
    // Binds the key to each '?' in a statement by counting '?' characters. "... VALUES ('PO-1',
    // ?)" gets one value, while "DELETE FROM Invoice WHERE InvNomer = 'WO-1'" gets an empty list.
    const auto runAll = [this](const QStringList &statements, qint64 key) {
        // Statements run in list order, so a later statement can pick up a row added by an earlier
        // one through MAX in a subquery.
        for (const QString &sql : statements)
            run(sql, QList<Value>(sql.count('?'), Value(key)));
    };
    // Each case first expects a refusal while the row stands, then a delete once unrefer has
    // removed it.
    for (const Case &c : cases) {
        // Each failure is labelled with the case's message, since several cases share a regim.
        SCOPED_TRACE(c.message);
        // The regim must be known; the pointer is dereferenced without a check.
        const ListMode &mode = *findListMode(c.regim);
        // A fresh record per case, so a case's delete never hits rows left by another.
        const qint64 key = addRecord(mode, "Referred to");
        // The referring rows point at this record alone.
        runAll(c.refer, key);
        // The first delete, made while the referring rows stand.
        const RecordDeleter::Result refused = RecordDeleter::remove(db(), mode, key);
        // A failure is recorded and the loop goes on, so one bad case does not hide the rest. Its
        // referring rows stay, pointing at its own key.
        if (refused.outcome != RecordDeleter::Outcome::Refused) {
            ADD_FAILURE() << c.regim << " deleted or failed while referred to: "
                          << db().errors().value(0).description.toStdString();
            continue;
        }
        // The heading must be followed directly by a line break, so "...Invoices:" with anything
        // other than "\r\n" after it fails.
        EXPECT_TRUE(refused.message.startsWith(QString::fromLatin1(c.message) + "\r\n"))
            << refused.message.toStdString();
        // Only some cases give how the row is listed.
        if (c.entry) {
            // The entry must be the very end of the message, for example "# WO-1; " for a work
            // order found through its made row.
            EXPECT_TRUE(refused.message.endsWith(QString::fromLatin1(c.entry))) << refused.message.toStdString();
        }
        // The refused record is still in its table.
        EXPECT_EQ(rowsWithKey(mode, key), 1);

        // With the referring rows gone, nothing refers to the record any more.
        runAll(c.unrefer, key);
        // Shows that this one referring table was what blocked the first delete.
        const RecordDeleter::Result deleted = RecordDeleter::remove(db(), mode, key);
        // The message and the first database error are printed to tell a refusal from a failure.
        EXPECT_EQ(deleted.outcome, RecordDeleter::Outcome::Deleted)
            << c.regim << ": " << deleted.message.toStdString() << db().errors().value(0).description.toStdString();
        // The record has left its table.
        EXPECT_EQ(rowsWithKey(mode, key), 0);
    }
}
