// Deleting master data: every table that refers to a record blocks its
// delete and is named; an unused record goes with its dependants at once.

#include "lists/engine/listmode.h"
#include "lists/records/recorddeleter.h"
#include "listsdatabase.h"

#include <functional>

using namespace tiz;
using namespace tiz::lists;

namespace {

class RecordDeleterDb : public tiz::test::ListsDatabaseTest
{
public:
    using ListsDatabaseTest::run;

protected:
    // Adds a row and returns its key.
    qint64 add(const QString &table, const QString &keyColumn, const QString &columns,
        const QList<Value> &values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << "?";
        run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(", ")),
            values);
        return scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table)).toInteger();
    }
    qint64 addRecord(const ListMode &mode, const QString &name)
    {
        const QString nameColumn = mode.regim == QLatin1String("PaymentTerms") ? "PaymentTerm"
            : mode.regim == QLatin1String("Comments")                          ? "Comments"
            : mode.regim == QLatin1String("CustomerTax")                       ? "TaxCode"
            : mode.regim == QLatin1String("ShipVia")                           ? "ShippingMethod"
            : mode.regim == QLatin1String("PaymentMethod")                     ? "PaymentMethod"
                                                                               : "FullName";
        return add(mode.table, mode.keyColumn, nameColumn, { Value(name) });
    }
    int rowsWithKey(const ListMode &mode, qint64 key)
    {
        return count(
            QStringLiteral("%1 WHERE %2 = ?").arg(mode.table, mode.keyColumn), { Value(key) });
    }
};

} // namespace

TEST_F(RecordDeleterDb, EachReferringTableBlocksTheDelete)
{
    using Setup = std::function<void(RecordDeleterDb &, qint64)>;
    const struct
    {
        const char *regim;
        Setup refer;
        QString message;
    } cases[] = {
        { "Customer",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Payment (PaymentNomer, Date, Customer) VALUES ('P-1', ?, ?)",
                    { Value(QDate(2024, 5, 6)), Value(k) });
            },
            "You can not delete this Customer. You should at first delete Payments:\r\n Payment # "
            "P-1 from: " },
        { "Customer",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Customer (CustomNomer, FullName, Parent, Sublevel) VALUES ('J', "
                      "'X:Job', ?, 1)",
                    { Value(k) });
            },
            "You can not delete this Customer. You should at first delete its Jobs:\r\n X:Job; " },
        { "Customer",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Invoice (InvNomer, TxnType, Date, Customer) VALUES ('I-7', 0, "
                      "?, ?)",
                    { Value(QDate(2024, 1, 2)), Value(k) });
            },
            "You can not delete this Customer. You should at first delete Invoices:\r\n Invoice # "
            "I-7 from: " },
        { "Vendor",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Product (ProductName, FullName, PrefVendorKey) VALUES ('W', "
                      "'Widget', ?)",
                    { Value(k) });
            },
            "You can not delete this Vendor. It is the preferred vendor or tax agency of such "
            "Items: \r\n Widget; " },
        { "Vendor",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO PaymentVen (PaymentNomer, Date, Customer) VALUES ('V-1', ?, ?)",
                    { Value(QDate(2024, 2, 3)), Value(k) });
            },
            "You can not delete this Vendor. You should at first delete Vendor Payments:\r\n "
            "Payment # V-1 from: " },
        { "Product",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Product (ProductName, FullName, ProdType) VALUES ('G', 'Gift "
                      "set', 7)");
                t.run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES "
                      "((SELECT MAX(ProductKey) FROM Product), ?, 2)",
                    { Value(k) });
            },
            "You can not delete this Product. This product is a component of such Items: \r\n Gift "
            "set; " },
        { "Product",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey) VALUES ('R-1', ?)",
                    { Value(k) });
                t.run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey) VALUES ('R-2', ?)",
                    { Value(k) });
            },
            "You can not delete this Product. This product is used in such Receiving Lists: \r\n# "
            "R-1; # R-2; " },
        { "Warehouse",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO ReceiverDetail (ReceiverNomer, Warehouse) VALUES ('R-9', ?)",
                    { Value(k) });
            },
            "You can not delete this Location. You should at first delete Item Receipts:\r\n Item "
            "Receipt # R-9\r\n" },
        { "PaymentTerms",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO SOrder (InvNomer, TermPkey) VALUES ('S-1', ?)", { Value(k) });
            },
            "You can not delete this term. This term is used in such Sale Orders: \r\n# S-1; " },
        { "PaymentTerms",
            [](RecordDeleterDb &t, qint64 k) {
                t.run(
                    "INSERT INTO Vendor (VendorNomer, FullName, Terms) VALUES ('V', 'Supplier', ?)",
                    { Value(k) });
            },
            "You can not delete this term. This term is used in such Vendors: \r\n Supplier; " },
        { "VendorType",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Vendor (VendorNomer, FullName, CustomerType) VALUES ('V', "
                      "'Acme', ?)",
                    { Value(k) });
            },
            "You can not delete this type. This type is used in such Vendors: \r\n Acme; " },
        { "ShipVia",
            [](RecordDeleterDb &t, qint64 k) {
                t.run(
                    "INSERT INTO Estimate (InvNomer, ShipMethod) VALUES ('E-4', ?)", { Value(k) });
            },
            "You can not delete this shipping method. This method is used in such Estimates: \r\n# "
            "E-4; " },
        { "PaymentMethod",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Payment (PaymentNomer, PaymentMethod) VALUES ('P-8', ?)",
                    { Value(k) });
            },
            "You can not delete this Payment method. This method is used in such Payments: \r\n# "
            "P-8; " },
        { "CustomerTax",
            [](RecordDeleterDb &t, qint64 k) {
                t.run("INSERT INTO Customer (CustomNomer, FullName, SalesTaxCode) VALUES ('C', "
                      "'Taxed Co', ?)",
                    { Value(k) });
            },
            "You can not delete this tax code. This tax code is used in such Customers: \r\n Taxed "
            "Co; " },
    };
    for (const auto &c : cases) {
        const ListMode &mode = *findListMode(c.regim);
        const qint64 key = addRecord(mode, "Used one");
        c.refer(*this, key);
        const RecordDeleter::Result result = RecordDeleter::remove(db(), mode, key);
        ASSERT_EQ(result.outcome, RecordDeleter::Outcome::Refused)
            << c.regim << ": " << db().errors().value(0).description.toStdString();
        EXPECT_TRUE(result.message.startsWith(c.message)) << result.message.toStdString();
        EXPECT_EQ(rowsWithKey(mode, key), 1) << c.regim;
    }
}

TEST_F(RecordDeleterDb, AnUnusedRecordOfEveryModeIsDeleted)
{
    for (const QString &regim : listModeNames()) {
        const ListMode &mode = *findListMode(regim);
        const qint64 key = addRecord(mode, "Unused");
        const RecordDeleter::Result result = RecordDeleter::remove(db(), mode, key);
        EXPECT_EQ(result.outcome, RecordDeleter::Outcome::Deleted)
            << regim.toStdString() << ": " << db().errors().value(0).description.toStdString();
        EXPECT_EQ(rowsWithKey(mode, key), 0) << regim.toStdString();
    }
}

TEST_F(RecordDeleterDb, AnItemGoesWithItsPictureAndComponentList)
{
    const ListMode &mode = *findListMode("Product");
    const qint64 part
        = add("Product", "ProductKey", "ProductName, FullName", { Value("P"), Value("Part") });
    const qint64 set = add("Product", "ProductKey", "ProductName, FullName, ProdType",
        { Value("S"), Value("Set"), Value(7) });
    const qint64 other = add("Product", "ProductKey", "ProductName, FullName, ProdType",
        { Value("O"), Value("Other set"), Value(7) });
    run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 1)",
        { Value(set), Value(part) });
    run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 3)",
        { Value(other), Value(part) });
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)",
        { Value(set), Value(QByteArray("GIF89a")) });
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)",
        { Value(other), Value(QByteArray("GIF89a")) });

    ASSERT_EQ(RecordDeleter::remove(db(), mode, set).outcome, RecordDeleter::Outcome::Deleted);
    EXPECT_EQ(count("Product WHERE ProductKey = ?", { Value(set) }), 0);
    EXPECT_EQ(count("ProductSet WHERE ProductGroup = ?", { Value(set) }), 0);
    EXPECT_EQ(count("ImageP WHERE ProductKey = ?", { Value(set) }), 0);
    // The other set keeps its components and picture; the part stays in use.
    EXPECT_EQ(column("SELECT Quantity FROM ProductSet WHERE ProductGroup = ?", { Value(other) }),
        QStringList { "3" });
    EXPECT_EQ(count("ImageP WHERE ProductKey = ?", { Value(other) }), 1);
    EXPECT_EQ(RecordDeleter::remove(db(), mode, part).outcome, RecordDeleter::Outcome::Refused);
}

TEST_F(RecordDeleterDb, AFailedDeleteLeavesEverythingInPlace)
{
    const ListMode &mode = *findListMode("Product");
    const qint64 set = add("Product", "ProductKey", "ProductName, FullName, ProdType",
        { Value("S"), Value("Set"), Value(7) });
    run("INSERT INTO ImageP (ProductKey, ImageI) VALUES (?, ?)",
        { Value(set), Value(QByteArray("x")) });
    // The item's own delete fails after its picture went: the picture comes back.
    ListMode broken = mode;
    broken.keyColumn = "NoSuchColumn";
    EXPECT_EQ(RecordDeleter::remove(db(), broken, set).outcome, RecordDeleter::Outcome::Failed);
    EXPECT_FALSE(db().errors().isEmpty());
    EXPECT_EQ(count("ImageP WHERE ProductKey = ?", { Value(set) }), 1);
    EXPECT_EQ(count("Product WHERE ProductKey = ?", { Value(set) }), 1);
}
