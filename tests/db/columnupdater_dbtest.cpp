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

TEST_F(ColumnUpdater, ADatabaseOfThisBuildIsLeftAsItIs)
{
    const QStringList before = invoiceColumns();
    tiz::schema::ColumnUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 0);
    EXPECT_EQ(invoiceColumns(), before);
}

} // namespace
