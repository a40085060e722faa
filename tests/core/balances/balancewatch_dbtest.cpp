// The watch of balance writers on this run's engine: on a server it reads
// the statements the program's connections send, so a writer that leaves
// the keeper out is named there as on a database file, in a transaction or
// alone, and also where only the server's road writes, through a view, or
// by rows picked without their key beside the keeper storing another.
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

bool onServer(tiz::db::Connection &db)
{
    return db.engine() == tiz::db::Engine::Postgres;
}

// The customer of the fixture's invoice, and of no other invoice.
constexpr long long kCustomer = 7;

class BalanceWatchOnBothEnginesTest : public tiz::test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        invoice = insert(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, TxnType, Status, Total, BalanceDue) "
                                        "VALUES ('INV-1', ?, 0, 0, 100, 70)"),
            { Value(kCustomer) }, QStringLiteral("Invoice"), QStringLiteral("InvKey"));
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount, Status) "
                           "VALUES ('P-1', 'Invoice', ?, 30, 0)"),
            { Value(invoice) });
        // Another customer's invoice, which nothing has paid.
        other = insert(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, TxnType, Status, Total, BalanceDue) "
                                      "VALUES ('INV-9', ?, 0, 0, 50, 50)"),
            { Value(kCustomer + 1) }, QStringLiteral("Invoice"), QStringLiteral("InvKey"));
        run(QStringLiteral("CREATE VIEW WatchedInvoices AS SELECT * FROM Invoice"));
        // A file's view is written through a trigger of its own; a server
        // writes a view of one table as that table.
        if (!onServer(db()))
            run(QStringLiteral("CREATE TRIGGER WatchedInvoicesWrite INSTEAD OF UPDATE ON WatchedInvoices BEGIN "
                               "UPDATE Invoice SET Total = NEW.Total, Status = NEW.Status, BalanceDue = NEW.BalanceDue "
                               "WHERE InvKey = OLD.InvKey; END"));
        // A view of that view, a view of this session alone, and a table of
        // totals whose writes a rule (on a file, a trigger) passes on to the
        // invoices.
        run(QStringLiteral("CREATE VIEW WatchedInvoicesAgain AS SELECT * FROM WatchedInvoices"));
        run(QStringLiteral("CREATE TEMPORARY VIEW SessionInvoices AS SELECT * FROM Invoice"));
        run(QStringLiteral("CREATE TABLE InvoiceTotals (InvKey integer, Total numeric)"));
        run(QStringLiteral("INSERT INTO InvoiceTotals (InvKey, Total) VALUES (?, 100)"), { Value(invoice) });
        if (onServer(db())) {
            run(QStringLiteral("CREATE RULE InvoiceTotalsWrite AS ON UPDATE TO InvoiceTotals DO INSTEAD "
                               "UPDATE Invoice SET Total = NEW.Total WHERE InvKey = OLD.InvKey"));
        } else {
            for (const char *view : { "WatchedInvoicesAgain", "SessionInvoices" })
                run(QStringLiteral("CREATE TEMPORARY TRIGGER %1Write INSTEAD OF UPDATE ON %1 BEGIN "
                                   "UPDATE Invoice SET Total = NEW.Total WHERE InvKey = OLD.InvKey; END")
                        .arg(QLatin1String(view)));
            run(QStringLiteral("CREATE TRIGGER InvoiceTotalsWrite AFTER UPDATE ON InvoiceTotals BEGIN "
                               "UPDATE Invoice SET Total = NEW.Total WHERE InvKey = OLD.InvKey; END"));
        }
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
    long long other = 0;
};

using Write = std::function<bool(tiz::db::Connection &, long long)>;

struct RoadWriter
{
    const char *what;
    Write write;
};

// Runs `sql` with its one mark given `value` (the invoice's key, or what
// the text picks it by).
bool executed(tiz::db::Connection &db, const char *sql, long long value)
{
    return db.execute(QString::fromLatin1(sql), { Value(value) });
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
    { "a total through a view",
        [](auto &db, auto key) { return executed(db, "UPDATE WatchedInvoices SET Total = 126 WHERE InvKey = ?", key); } },
    { "a status through a view, picked by its customer",
        [](auto &db, auto) { return executed(db, "UPDATE WatchedInvoices SET Status = 4 WHERE Customer = ?", kCustomer); } },
    { "a total picked by its customer",
        [](auto &db, auto) { return executed(db, "UPDATE Invoice SET Total = 127 WHERE Customer = ?", kCustomer); } },
    { "an application picked by a query",
        [](auto &db, auto key) {
            return executed(db,
                "UPDATE PaymentDetail SET PaidAmount = 35 WHERE PaymentNomer IN "
                "(SELECT PaymentNomer FROM PaymentDetail WHERE InvKey = ?)",
                key);
        } },
    { "an application deleted by its payment",
        [](auto &db, auto) { return db.execute(QStringLiteral("DELETE FROM PaymentDetail WHERE PaymentNomer = 'P-1'")); } },
    { "a total through a view of a view",
        [](auto &db, auto key) {
            return executed(db, "UPDATE WatchedInvoicesAgain SET Total = 128 WHERE InvKey = ?", key);
        } },
    { "a total through a temporary view",
        [](auto &db, auto key) { return executed(db, "UPDATE SessionInvoices SET Total = 129 WHERE InvKey = ?", key); } },
    { "a total through a rule",
        [](auto &db, auto key) { return executed(db, "UPDATE InvoiceTotals SET Total = 130 WHERE InvKey = ?", key); } },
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

// The changed invoice is named, not the one the keeper stored.
std::string namedChangeOf(long long document)
{
    return QStringLiteral("Invoice %1 (its total").arg(document).toStdString();
}

TEST_F(BalanceWatchOnBothEnginesTest, TheKeeperStoringAnotherDocumentOfTheTableKeepsNoneOfTheseWrites)
{
    for (const RoadWriter &writer : kRoadWriters) {
        SCOPED_TRACE(writer.what);
        EXPECT_NONFATAL_FAILURE(tiz::test::commitWatched(db(), other, [&] { return writer.write(db(), invoice); }, true),
            namedChangeOf(invoice));
        putBack();
    }
}

TEST_F(BalanceWatchOnBothEnginesTest, AWriteNamingNoKeyIsKeptOnlyWhenTheKeeperStoresEveryDocumentItChanged)
{
    run(QStringLiteral("UPDATE Invoice SET Customer = ?"), { Value(kCustomer) });
    const auto writeAndKeep = [&](const QList<long long> &keptDocuments) {
        tiz::db::Transaction transaction(db());
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Invoice SET Status = 2 WHERE Customer = ?"),
            { Value(kCustomer) }))
            << tiz::test::errorsOf(db()).toStdString();
        tiz::core::BalanceKeeper keeper;
        for (const long long document : keptDocuments)
            keeper.add(QStringLiteral("Invoice"), document);
        ASSERT_TRUE(keeper.store(db())) << tiz::test::errorsOf(db()).toStdString();
        ASSERT_TRUE(transaction.commit()) << tiz::test::errorsOf(db()).toStdString();
    };
    EXPECT_NONFATAL_FAILURE(writeAndKeep({ invoice }), namedChangeOf(other));
    writeAndKeep({ invoice, other });
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE Status = 2")), 2);
}

// On a server a write whose documents the watch cannot tell (it also picks
// a row the transaction added, which the watch's own session cannot see)
// names the table: no run of the keeper clears it, not even one storing
// every document the write changed. A file's watch sees the rows.
TEST_F(BalanceWatchOnBothEnginesTest, AWriteTheServersWatchCannotTellIsKeptByNoKeeperOfItsTable)
{
    const auto writeAndKeep = [&] {
        tiz::db::Transaction transaction(db());
        ASSERT_TRUE(transaction.isActive());
        const long long added = insert(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, TxnType, Status, Total, "
                                                      "BalanceDue) VALUES ('INV-2', ?, 0, 0, 10, 10)"),
            { Value(kCustomer) }, QStringLiteral("Invoice"), QStringLiteral("InvKey"));
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Invoice SET Status = 2 WHERE Customer = ?"),
            { Value(kCustomer) }))
            << tiz::test::errorsOf(db()).toStdString();
        ASSERT_EQ(db().rowsAffected(), 2);
        tiz::core::BalanceKeeper keeper;
        keeper.add(QStringLiteral("Invoice"), invoice);
        keeper.add(QStringLiteral("Invoice"), added);
        ASSERT_TRUE(keeper.store(db())) << tiz::test::errorsOf(db()).toStdString();
        ASSERT_TRUE(transaction.commit()) << tiz::test::errorsOf(db()).toStdString();
    };
    if (onServer(db()))
        EXPECT_NONFATAL_FAILURE(writeAndKeep(), "neither the statement nor the rows it picked tell which");
    else
        writeAndKeep();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE Status = 2")), 2);
}

// On a server a MERGE's text tells neither the documents it changes nor
// what it changes of them: it names its table, which no run of the keeper
// clears. A file's watch sees the rows of the same change.
TEST_F(BalanceWatchOnBothEnginesTest, AMergeIsNamedByItsTableAndKeptByNoKeeper)
{
    const auto mergeAndKeep = [&] {
        tiz::db::Transaction transaction(db());
        ASSERT_TRUE(transaction.isActive());
        const QString sql = onServer(db())
            ? QStringLiteral("MERGE INTO Invoice USING (SELECT CAST(? AS bigint) AS k) AS v ON Invoice.InvKey = v.k "
                             "WHEN MATCHED THEN UPDATE SET Total = 131")
            : QStringLiteral("UPDATE Invoice SET Total = 131 WHERE InvKey = ?");
        ASSERT_TRUE(db().execute(sql, { Value(invoice) })) << tiz::test::errorsOf(db()).toStdString();
        tiz::core::BalanceKeeper keeper;
        keeper.add(QStringLiteral("Invoice"), invoice);
        ASSERT_TRUE(keeper.store(db())) << tiz::test::errorsOf(db()).toStdString();
        ASSERT_TRUE(transaction.commit()) << tiz::test::errorsOf(db()).toStdString();
    };
    if (onServer(db()))
        EXPECT_NONFATAL_FAILURE(mergeAndKeep(), "the change came from: MERGE INTO Invoice");
    else
        mergeAndKeep();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvKey = ? AND Total = 131"), { Value(invoice) }), 1);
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
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), { Value(invoice) }).toDouble(), 100.0);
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
