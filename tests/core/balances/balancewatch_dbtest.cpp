// The watch of balance writers on this run's engine: on a server it reads
// the statements the program's connections send, so a writer that leaves
// the keeper out is named there as on a database file, in a transaction or
// alone, and also where only the server's road writes.
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "watchedcommit.h"
#include "support/companydatabasetest.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

using tiz::Value;

namespace {

class BalanceWatchOnBothEnginesTest : public tiz::test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        invoice = insert(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, Total, BalanceDue) "
                                        "VALUES ('INV-1', 0, 0, 100, 70)"),
            {}, QStringLiteral("Invoice"), QStringLiteral("InvKey"));
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                           "VALUES ('P-1', 'Invoice', ?, 30, 0)"),
            { Value(invoice) });
    }

    // The invoice and its one application as the fixture wrote them.
    void putBack()
    {
        run(QStringLiteral("UPDATE Invoice SET Total = 100, Status = 0, BalanceDue = 70 WHERE InvKey = ?"),
            { Value(invoice) });
        run(QStringLiteral("DELETE FROM PaymentDetail"));
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                           "VALUES ('P-1', 'Invoice', ?, 30, 0)"),
            { Value(invoice) });
    }

    // Runs `write` in a transaction and commits it, the keeper storing the
    // invoice's balance after it when `kept`.
    void commit(const std::function<bool()> &write, bool kept)
    {
        tiz::test::commitWatched(db(), invoice, write, kept);
    }

    long long invoice = 0;
};

using Write = std::function<bool(tiz::db::Connection &, long long)>;

struct RoadWriter
{
    const char *what;
    Write write;
};

bool executed(tiz::db::Connection &db, const char *sql, long long invoice)
{
    return db.execute(QString::fromLatin1(sql), { Value(invoice) });
}

bool onServer(tiz::db::Connection &db)
{
    return db.engine() == tiz::db::Engine::Postgres;
}

const RoadWriter kRoadWriters[] = {
    { "a balance written by hand",
        [](auto &db, auto key) { return executed(db, "UPDATE Invoice SET BalanceDue = 0 WHERE InvKey = ?", key); } },
    { "a total in lower case",
        [](auto &db, auto key) { return executed(db, "update invoice set total = 120 where invkey = ?", key); } },
    { "a status set",
        [](auto &db, auto key) { return executed(db, "UPDATE Invoice SET Status = 4 WHERE InvKey = ?", key); } },
    { "an application's amount",
        [](auto &db, auto key) {
            return executed(db, "UPDATE PaymentDetail SET PaidAmount = 40 WHERE InvKey = ?", key);
        } },
    { "an application added",
        [](auto &db, auto key) {
            return executed(db,
                "INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                "VALUES ('P-2', 'Invoice', ?, 5, 0)",
                key);
        } },
    { "an application deleted",
        [](auto &db, auto key) { return executed(db, "DELETE FROM PaymentDetail WHERE InvKey = ?", key); } },
    { "a rowset's update()",
        [](auto &db, auto key) {
            tiz::db::Recordset rows;
            if (!rows.open(db, QStringLiteral("SELECT * FROM Invoice WHERE InvKey = ?"), { Value(key) },
                    tiz::db::LockType::Optimistic))
                return false;
            rows.setUpdateTarget(QStringLiteral("Invoice"), QStringLiteral("InvKey"));
            return rows.setValue(QStringLiteral("Total"), Value(150.0)) && rows.update();
        } },
    // Writers whose server road is its own: the file's road writes the same
    // plainly.
    { "a total from a list of values, on the server",
        [](auto &db, auto key) {
            if (!onServer(db))
                return executed(db, "UPDATE Invoice SET Total = 125 WHERE InvKey = ?", key);
            return db.execute(QStringLiteral("UPDATE Invoice SET Total = v.total FROM (VALUES (CAST(? AS numeric))) "
                                             "AS v(total) WHERE Invoice.InvKey = ?"),
                { Value(125.0), Value(key) });
        } },
    { "a status set inside a query, on the server",
        [](auto &db, auto key) {
            if (!onServer(db))
                return executed(db, "UPDATE Invoice SET Status = 3 WHERE InvKey = ?", key);
            return db.scalar(QStringLiteral("WITH changed AS (UPDATE Invoice SET Status = 3 WHERE InvKey = ? "
                                            "RETURNING InvKey) SELECT COUNT(*) FROM changed"),
                       { Value(key) })
                       .toInteger()
                == 1;
        } },
    { "applications as a batch, on the server",
        [](auto &db, auto key) {
            std::vector<tiz::db::BatchStep> steps {
                { QStringLiteral("UPDATE PaymentDetail SET PaidAmount = 20 WHERE InvKey = ?"), { Value(key) } },
                { QStringLiteral("UPDATE PaymentDetail SET Status = 0 WHERE InvKey = ?"), { Value(key) } },
            };
            return db.executeBatch(steps);
        } },
};

constexpr const char *kNamed = "without the balance keeper storing its balance";

TEST_F(BalanceWatchOnBothEnginesTest, AWriterThatLeavesTheKeeperOutIsNamedInATransactionOrAlone)
{
    for (const RoadWriter &writer : kRoadWriters) {
        SCOPED_TRACE(writer.what);
        EXPECT_NONFATAL_FAILURE(commit([&] { return writer.write(db(), invoice); }, false), kNamed);
        putBack();
        // A single statement outside a transaction commits by itself.
        EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(writer.write(db(), invoice)) << tiz::test::errorsOf(db()).toStdString(),
            kNamed);
        putBack();
    }
}

TEST_F(BalanceWatchOnBothEnginesTest, TheSameWritesWithTheKeeperPass)
{
    for (const RoadWriter &writer : kRoadWriters) {
        SCOPED_TRACE(writer.what);
        commit([&] { return writer.write(db(), invoice); }, true);
        putBack();
    }
}

TEST_F(BalanceWatchOnBothEnginesTest, WritesTakenBackOrWrittenAsTheTestsOwnRowsAreNotCounted)
{
    // Rolled back to a savepoint: the change never commits.
    commit(
        [&] {
            tiz::db::Transaction inner(db());
            return inner.isActive()
                && db().execute(QStringLiteral("UPDATE Invoice SET Total = 1 WHERE InvKey = ?"), { Value(invoice) });
        },
        false);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice")).toDouble(), 100.0);
    {
        tiz::db::Transaction transaction(db());
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Invoice SET Total = 5")));
        transaction.rollback();
    }
    {
        const tiz::test::FixtureWrites fixture;
        for (const RoadWriter &writer : kRoadWriters) {
            SCOPED_TRACE(writer.what);
            EXPECT_TRUE(writer.write(db(), invoice)) << tiz::test::errorsOf(db()).toStdString();
            putBack();
            commit([&] { return writer.write(db(), invoice); }, false);
            putBack();
        }
    }
    // A new document stores with its row what it owes with nothing paid; a
    // change of another column is no change of the balance.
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
        kNamed);
    commit([&] { return db().execute(QStringLiteral("UPDATE Invoice SET Comments = 'seen'")); }, false);
    EXPECT_TRUE(db().execute(QStringLiteral("UPDATE Invoice SET Comments = 'seen alone'")));
}

} // namespace
