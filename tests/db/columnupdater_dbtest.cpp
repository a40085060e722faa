#include "db/columnupdater.h"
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
// company's item as they describe it, one shipping line an invoice), and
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

TEST_F(ColumnUpdater, ADatabaseOfThisBuildIsLeftAsItIs)
{
    const QStringList before = invoiceColumns();
    tiz::schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 0);
    EXPECT_EQ(invoiceColumns(), before);
}

} // namespace
