// The database tests' watch of balance writers sees what the database sees:
// a transaction that changes a document's total, kind or status, or one of
// its payment applications, fails the test unless the keeper stores that
// document's balance, however the writer spells its statement.
#include "db/databasebuilder.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "watchedcommit.h"
#include "support/testdatabase.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using tiz::Value;

namespace {

class BalanceWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Before the connection opens: the watch is installed on every new one.
        tiz::test::watchBalanceWriters();
        database = std::make_unique<tiz::test::TestDatabase>(tiz::db::Engine::Sqlite);
        ASSERT_TRUE(database->isReady());
        tiz::schema::DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
        // The test's own rows.
        const tiz::test::FixtureWrites fixture;
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, Total, BalanceDue) "
                                                "VALUES ('INV-1', 0, 0, 100, 70)")));
        invoice = db().scalar(QStringLiteral("SELECT InvKey FROM Invoice")).toInteger();
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, "
                                                "PaidAmount, Status) VALUES ('P-1', 'Invoice', ?, 30, 0)"),
            { Value(invoice) }));
    }
    tiz::db::Connection &db() { return database->connection(); }

    // Runs `write` in a transaction and commits it, the keeper storing the
    // invoice's balance after it when `kept`.
    void commit(const std::function<bool()> &write, bool kept)
    {
        tiz::test::commitWatched(db(), invoice, write, kept);
    }

    std::unique_ptr<tiz::test::TestDatabase> database;
    long long invoice = 0;
};

struct Writer
{
    const char *what;
    const char *sql; // with the invoice's key as its one mark, or nullptr: a rowset's update()
};

const Writer kWriters[] = {
    // First, while the balance is still the fixture's 70.
    { "a balance written by hand", "UPDATE Invoice SET BalanceDue = 0 WHERE InvKey = ?" },
    { "the balance the keeper would store, written by hand", "UPDATE Invoice SET BalanceDue = 70 WHERE InvKey = ?" },
    { "an application's status alone", "UPDATE PaymentDetail SET Status = 2 WHERE InvKey = ?" },
    { "lower case", "update invoice set total = 120 where invkey = ?" },
    { "quoted names", "UPDATE \"Invoice\" SET \"Total\" = 121 WHERE \"InvKey\" = ?" },
    { "schema-qualified", "UPDATE main.Invoice SET Total = 122 WHERE InvKey = ?" },
    { "a status set", "UPDATE Invoice SET Status = 4 WHERE InvKey = ?" },
    { "INSERT OR REPLACE of an application",
        "INSERT OR REPLACE INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
        "VALUES ('P-2', 'invoice', ?, 5, 0)" },
    { "REPLACE of the document",
        "REPLACE INTO Invoice (InvKey, InvNomer, TxnType, Status, Total) VALUES (?, 'INV-1', 0, 0, 90)" },
    { "an application's amount", "UPDATE PaymentDetail SET PaidAmount = 40 WHERE InvKey = ?" },
    { "an application deleted", "delete from PaymentDetail where InvKey = ?" },
    { "a rowset's update()", nullptr },
};

bool write(tiz::db::Connection &db, const Writer &writer, long long invoice)
{
    if (writer.sql)
        return db.execute(QString::fromLatin1(writer.sql), { Value(invoice) });
    tiz::db::Recordset rows;
    if (!rows.open(db, QStringLiteral("SELECT * FROM Invoice WHERE InvKey = ?"), { Value(invoice) },
            tiz::db::LockType::Optimistic))
        return false;
    rows.setUpdateTarget(QStringLiteral("Invoice"), QStringLiteral("InvKey"));
    return rows.setValue(QStringLiteral("Total"), Value(150.0)) && rows.update();
}

TEST_F(BalanceWatchTest, AWriterThatLeavesTheKeeperOutFailsTheTestHoweverItIsSpelled)
{
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.what);
        EXPECT_NONFATAL_FAILURE(commit([&] { return write(db(), writer, invoice); }, false),
            QStringLiteral("Invoice %1").arg(invoice).toStdString());
    }
}

TEST_F(BalanceWatchTest, ASingleStatementOutsideATransactionIsWatchedAsItCommits)
{
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.what);
        EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(write(db(), writer, invoice)) << tiz::test::errorsOf(db()).toStdString(),
            QStringLiteral("Invoice %1").arg(invoice).toStdString());
    }
    // The test's own rows, written alone in a fixture scope.
    const tiz::test::FixtureWrites fixture;
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.what);
        EXPECT_TRUE(write(db(), writer, invoice)) << tiz::test::errorsOf(db()).toStdString();
    }
}

TEST_F(BalanceWatchTest, TheSameWritesWithTheKeeperPass)
{
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.what);
        commit([&] { return write(db(), writer, invoice); }, true);
    }
}

TEST_F(BalanceWatchTest, ChangesUndoneOrWrittenAsTheTestsOwnFixtureAreNotCounted)
{
    // Rolled back to a savepoint: the change never commits.
    commit(
        [&] {
            tiz::db::Transaction inner(db());
            return inner.isActive()
                && db().execute(QStringLiteral("UPDATE Invoice SET Total = 1 WHERE InvKey = ?"), { Value(invoice) });
        },
        false);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Total FROM Invoice")).toDouble(), 100.0);
    {
        const tiz::test::FixtureWrites fixture;
        commit([&] { return db().execute(QStringLiteral("UPDATE Invoice SET Total = 2")); }, false);
    }
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Total FROM Invoice")).toDouble(), 2.0);
    // A new document stores with its row what it owes with nothing paid.
    commit([&] {
        return db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Total, BalanceDue) "
                                           "VALUES ('SR-1', 1, 8.99, 0), ('INV-2', 0, 8.99, 8.99)"));
    },
        false);
    EXPECT_NONFATAL_FAILURE(commit([&] {
        return db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Total, BalanceDue) "
                                           "VALUES ('INV-3', 0, 8.99, 0)"));
    },
                                false),
        "Invoice");
    // A change of another column is no change of the balance.
    commit([&] { return db().execute(QStringLiteral("UPDATE Invoice SET Comments = 'seen'")); }, false);
}

} // namespace
