#include "db/upgrade/columnupdater.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

class ColumnUpdater : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
    }

    tiz::db::Connection &db() { return database.connection(); }

    void run(const QString &sql) { ASSERT_TRUE(db().execute(sql)) << sql.toStdString() << errorsOf(db()).toStdString(); }

    QStringList invoiceColumns()
    {
        tiz::db::Statement query = db().prepare(QStringLiteral("SELECT * FROM Invoice WHERE 1 = 0"));
        EXPECT_TRUE(query.exec()) << errorsOf(db()).toStdString();
        QStringList names;
        for (int i = 0; i < query.columnCount(); ++i)
            names << query.column(i).name.toLower();
        return names;
    }

    TestDatabase database;
};

// A database of an earlier build lacks the invoice's QuickBooks copy: the
// open adds it, its rows keep what they hold, and the next open changes nothing.
TEST_F(ColumnUpdater, GivesAnEarlierDatabaseTheColumnsAddedSince)
{
    run(QStringLiteral("ALTER TABLE Invoice DROP COLUMN QbCopy"));
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnID) VALUES ('1001', 'T-1')"));
    ASSERT_FALSE(invoiceColumns().contains(QStringLiteral("qbcopy")));
    EXPECT_TRUE(tiz::schema::ColumnUpdater::isAddedColumn(QStringLiteral("INVOICE"), QStringLiteral("qbcopy")));
    EXPECT_FALSE(tiz::schema::ColumnUpdater::isAddedColumn(QStringLiteral("Invoice"), QStringLiteral("TxnID")));

    tiz::schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 1);
    EXPECT_TRUE(invoiceColumns().contains(QStringLiteral("qbcopy")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TxnID FROM Invoice WHERE InvNomer = '1001'")).toText(), "T-1");
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT QbCopy FROM Invoice WHERE InvNomer = '1001'")).isNull());
    run(QStringLiteral("UPDATE Invoice SET QbCopy = 'kept' WHERE InvNomer = '1001'"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT QbCopy FROM Invoice")).toText(), "kept");

    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 0);
}

// Lines kept no role before: the open that adds the column gives the role
// once to what the shipping box and a header discount wrote (a line of the
// company's item as they wrote it, one shipping line an invoice), and
// leaves every other line of those items the user's own.
TEST_F(ColumnUpdater, TheLinesTheHeaderMoneyMadeAreGivenTheirRoleOnce)
{
    run(QStringLiteral("ALTER TABLE InvoiceDetail DROP COLUMN LineRole"));
    run(QStringLiteral("INSERT INTO Company (CompanyNomer, QbShippingItem, QbDiscountItem) VALUES ('01', 'S-1', 'D-1')"));
    run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ListID) VALUES (1, 'Lamp', 'L-1'),"
                       " (2, 'Bottle deposit', 'S-1'), (3, 'Spring Discount', 'D-1')"));
    struct Line
    {
        const char *invoice;
        int item;
        const char *description;
        double quantity;
        int itemType;
        int role; // after the update
    };
    const Line lines[] = {
        { "1001", 1, "Desk lamp", 1, 2, 0 },
        { "1001", 2, "Deposit on bottles", 24, 5, 0 },
        { "1001", 2, "Shipping", 1, 5, 1 },
        { "1001", 3, "Discount 5 % on taxable items", 1, 101, 2 },
        { "1001", 3, "Spring sale", 1, 8, 0 },
        { "1002", 2, "Shipping", 1, 5, 1 },
        { "1002", 2, "Shipping", 1, 5, 0 }, // one shipping line an invoice
        { "1003", 2, "Shipping", 2, 5, 0 },
        { "1003", 1, "Shipping", 1, 2, 0 }, // not the shipping item
    };
    for (const Line &line : lines)
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Description, Quantity, ItemType)"
                           " VALUES ('%1', %2, '%3', %4, %5)")
                .arg(QLatin1String(line.invoice))
                .arg(line.item)
                .arg(QLatin1String(line.description))
                .arg(line.quantity)
                .arg(line.itemType));

    tiz::schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 1);
    tiz::db::Statement roles = db().prepare(QStringLiteral("SELECT LineRole FROM InvoiceDetail ORDER BY InvDetKey"));
    ASSERT_TRUE(roles.exec()) << errorsOf(db()).toStdString();
    for (const Line &line : lines) {
        SCOPED_TRACE(std::string(line.invoice) + " " + line.description);
        ASSERT_TRUE(roles.next());
        EXPECT_EQ(roles.value(0).toInteger(), line.role);
    }
    EXPECT_FALSE(roles.next());

    // Given once: a role changed since stays as it is at the next open.
    run(QStringLiteral("UPDATE InvoiceDetail SET LineRole = 0"));
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE LineRole <> 0")).toInteger(), 0);
}

// What the box and the header discount wrote, whatever words the line has
// now: the shipping line renamed, the register's discount lines in their
// item's own words; a line of those items where the header bills its own
// shipping or discount, or a typed line of a fixed-amount discount item in
// its own words, is the user's.
TEST_F(ColumnUpdater, TheRolesAreGivenByWhatTheHeaderMoneyWroteNotByItsWords)
{
    run(QStringLiteral("ALTER TABLE InvoiceDetail DROP COLUMN LineRole"));
    run(QStringLiteral("INSERT INTO Company (CompanyNomer, QbShippingItem, QbDiscountItem) VALUES ('01', 'S-1', 'D-1')"));
    run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ListID, MethodSales) VALUES (1, 'Lamp', 'L-1', NULL),"
                       " (2, 'Delivery', 'S-1', NULL), (3, 'Spring Discount', 'D-1', 'Manual')"));
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, Shipping, Discount, DiscountProc) VALUES ('2001', 0, 0, 0),"
                       " ('2002', 4, 0, 0), ('2003', 10, 0, 0), ('2004', 0, -3, 0), ('2005', 0, 0, 5)"));
    struct Line
    {
        const char *invoice;
        int item;
        const char *description;
        double amount;
        int itemType;
        int role; // after the update
    };
    const Line lines[] = {
        { "2001", 1, "Desk lamp", 19.99, 2, 0 },
        { "2001", 2, "Shipping by courier", 10, 5, 1 },
        { "2001", 3, "Five percent off", -2, 101, 2 }, // the register's, in the item's words
        { "2002", 2, "Delivery", 3, 5, 0 },            // the header bills its own shipping
        { "2003", 2, "Shipping", 10, 5, 1 },           // the header shows the line's
        { "2004", 3, "Discount", -3, 101, 0 },         // the header takes its own discount
        { "2005", 3, "Discount 5 %", -1, 101, 0 },
    };
    for (const Line &line : lines)
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Description, Quantity, UnitPrice, Extention,"
                           " ItemType) VALUES ('%1', %2, '%3', 1, %4, %4, %5)")
                .arg(QLatin1String(line.invoice))
                .arg(line.item)
                .arg(QLatin1String(line.description))
                .arg(line.amount)
                .arg(line.itemType));

    tiz::schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 1);
    tiz::db::Statement roles = db().prepare(QStringLiteral("SELECT LineRole FROM InvoiceDetail ORDER BY InvDetKey"));
    ASSERT_TRUE(roles.exec()) << errorsOf(db()).toStdString();
    for (const Line &line : lines) {
        SCOPED_TRACE(std::string(line.invoice) + " " + line.description);
        ASSERT_TRUE(roles.next());
        EXPECT_EQ(roles.value(0).toInteger(), line.role);
    }
    EXPECT_FALSE(roles.next());
}

// The company's discount item takes a fixed amount off, as a line the user
// types of it does: a line in its own words is the user's, one in the
// words the save gave the header's discount ("Discount…") the header's.
TEST_F(ColumnUpdater, AFixedAmountDiscountItemsTypedLinesStayTheUsers)
{
    run(QStringLiteral("ALTER TABLE InvoiceDetail DROP COLUMN LineRole"));
    run(QStringLiteral("INSERT INTO Company (CompanyNomer, QbShippingItem, QbDiscountItem) VALUES ('01', 'S-1', 'D-1')"));
    run(QStringLiteral("INSERT INTO Product (ProductKey, ProductCode, ListID, MethodSales) VALUES"
                       " (3, 'Five Off', 'D-1', 'Fixed Amount')"));
    run(QStringLiteral("INSERT INTO Invoice (InvNomer) VALUES ('2001')"));
    run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Description, Quantity, UnitPrice, Extention,"
                       " ItemType) VALUES ('2001', 3, 'Five off', 1, -5, -5, 101),"
                       " ('2001', 3, 'Discount on taxable items', 1, -2, -2, 101)"));
    tiz::schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT LineRole FROM InvoiceDetail WHERE Description = 'Five off'")).toInteger(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT LineRole FROM InvoiceDetail WHERE Description LIKE 'Discount%'"))
                  .toInteger(),
        2);
}

TEST_F(ColumnUpdater, ADatabaseOfThisBuildIsLeftAsItIs)
{
    const QStringList before = invoiceColumns();
    tiz::schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 0);
    EXPECT_EQ(invoiceColumns(), before);
}

} // namespace
