/*
 * Runs several connections against one test database, the way clerks at separate workstations
 * share a company file or server. Each test gets a Counter table with one row at 100 and a Made
 * table with an automatic key. The fixture also replaces the connection limits for the run and
 * restores them afterwards. The tests check that a wait for a row another connection holds fails
 * with a message offered for repeating and leaves nothing written. They check that other failures
 * are not offered for repeating, and that eight simultaneous FirstUseRow calls make one row. On
 * Postgres they check how an ended session is opened again and what each kind of step reports.
 */
#include "platform/db/connection.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/dialect.h"
#include "platform/db/failuremessages.h"
#include "platform/db/rows/firstuserow.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QStringList>
#include <algorithm>
#include <barrier>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace tiz;
using namespace tiz::db;

namespace {

// Several connections to one database, as several clerks' workstations
// have, with short wait limits so a held lock ends a step quickly.
class ClerkSessionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        // ConnectionLimits is read and set through static calls, so the old limits are saved first
        // and TearDown puts them back. Without that, later tests would run with these limits.
        m_limits = ConnectionLimits::current();
        ConnectionLimits::set({ 400, 120 });
        ASSERT_TRUE(database.connection().execute(
            QStringLiteral("CREATE TABLE Counter (CounterKey integer PRIMARY KEY, LastNum integer NOT NULL)")));
        // Counter starts at 100. The tests expect 100 after a refused step and 101 after a
        // successful takeNumber.
        ASSERT_TRUE(database.connection().execute(QStringLiteral("INSERT INTO Counter VALUES (1, 100)")));
        ASSERT_TRUE(database.connection().execute(
            QStringLiteral("CREATE TABLE Made (MadeKey %1, Name varchar(20))")
                .arg(database.connection().dialect().autoKeyType())));
    }
    void TearDown() override { ConnectionLimits::set(m_limits); }

    // Uses EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a function
    // that returns a value. A failure is recorded, and the returned pointer may still be null.
    std::unique_ptr<Connection> clerk()
    {
        auto connection = database.openAnother();
        EXPECT_TRUE(connection && connection->isOpen());
        return connection;
    }
    std::int64_t lastNum(Connection &connection)
    {
        return connection.scalar(QStringLiteral("SELECT LastNum FROM Counter WHERE CounterKey = 1")).toInteger();
    }
    // What a save does with the number row: takes it, writes, commits.
    bool takeNumber(Connection &connection, std::int64_t number)
    {
        Transaction transaction(connection);
        // The steps short-circuit: an inactive transaction skips the update, and a failed update
        // skips the commit, so the result is false at the first failed step.
        return transaction.isActive()
               && connection.execute(QStringLiteral("UPDATE Counter SET LastNum = ? WHERE CounterKey = 1"), { number })
               && transaction.commit();
    }
    // Holds the number row (and on the file the write lock) until rolled back.
    void hold(Connection &holder)
    {
        // The transaction is left open on purpose. The caller has to roll it back, so 999 is never
        // committed and a later read still sees 100.
        ASSERT_TRUE(holder.beginTransaction());
        ASSERT_TRUE(holder.execute(QStringLiteral("UPDATE Counter SET LastNum = 999 WHERE CounterKey = 1")));
    }

    test::TestDatabase database;

private:
    ConnectionLimits m_limits;
};

TEST_F(ClerkSessionsTest, AWaitForAnotherClerkEndsWithAMessageAndTheStepCanBeRepeated)
{
    auto holder = clerk();
    auto waiter = clerk();
    hold(*holder);

    // The waiter tries to write 101 while the holder's uncommitted 999 holds the row. Under the
    // fixture's limits the wait gives up, and the save reports false.
    EXPECT_FALSE(takeNumber(*waiter, 101));
    const ProviderErrors errors = waiter->errors();
    EXPECT_TRUE(FailureMessages::mayTryAgain(errors)) << errorDescriptions(errors).toStdString();
    const QString text = errorDescriptions(errors);
    // On Postgres the server's text is replaced by the program's sentence. On the file engine the
    // program's sentence comes first and the engine's words follow in parentheses.
    if (test::onPostgres()) {
        // Said in words: the server's "canceling statement due to lock
        // timeout" is not the clerk's language.
        EXPECT_EQ(text, QLatin1String("Another clerk is saving or changing the same record and holds it; it was not "
                                      "free in time. Nothing was changed; try again in a moment."));
    } else {
        EXPECT_TRUE(text.startsWith(QLatin1String("Another user or program is using the company file.")))
            << text.toStdString();
        // The program's sentence first, the engine's words after it.
        EXPECT_TRUE(text.contains(QLatin1String(" Nothing was changed; try again in a moment. ("))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1Char(')'))) << text.toStdString();
    }
    // A depth of 0 means the refused step left no transaction open on the waiter, so it can start
    // the step again.
    EXPECT_EQ(waiter->transactionDepth(), 0);

    ASSERT_TRUE(holder->rollbackTransaction());
    EXPECT_EQ(lastNum(*waiter), 100);  // nothing of the refused step was written
    ASSERT_TRUE(takeNumber(*waiter, 101)) << errorDescriptions(waiter->errors()).toStdString();
    EXPECT_EQ(lastNum(*holder), 101);
}

TEST_F(ClerkSessionsTest, OtherFailuresAreNotOfferedAsWorthRepeating)
{
    auto connection = clerk();
    // Key 1 already exists, so the insert breaks the primary key. Neither that failure nor an
    // empty error list may be offered for repeating.
    EXPECT_FALSE(connection->execute(QStringLiteral("INSERT INTO Counter VALUES (1, 5)")));  // duplicate key
    EXPECT_FALSE(FailureMessages::mayTryAgain(connection->errors()));
    EXPECT_FALSE(FailureMessages::mayTryAgain({}));
}

TEST_F(ClerkSessionsTest, EightClerksStartingTogetherMakeTheFirstUseRowOnce)
{
    constexpr int kClerks = 8;
    // The limits are raised for this test only. TearDown still restores the ones saved before
    // SetUp.
    ConnectionLimits::set({ 10000, 120 });
    std::vector<std::unique_ptr<Connection>> clerks;
    for (int i = 0; i < kClerks; ++i)
        clerks.push_back(clerk());
    // The barrier releases all eight threads at the same moment, so the lookups and inserts of
    // FirstUseRow really race. Each thread uses only its own connection.
    std::barrier start(kClerks);
    // These are int rather than bool because std::vector<bool> packs its elements into bits.
    // Threads writing neighbouring elements would then touch the same memory.
    std::vector<int> succeeded(kClerks, 0), inserted(kClerks, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClerks; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            bool made = false;
            succeeded[i] = FirstUseRow::insertIfMissing(
                *clerks[i], QStringLiteral("Made"), QStringLiteral("SELECT MadeKey FROM Made WHERE Name = ?"),
                { QStringLiteral("built-in") }, QStringLiteral("INSERT INTO Made (Name) VALUES (?)"),
                { QStringLiteral("built-in") }, &made);
            inserted[i] = made;
        });
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < kClerks; ++i)
        EXPECT_TRUE(succeeded[i]) << "clerk " << i << ": " << errorDescriptions(clerks[i]->errors()).toStdString();
    // Exactly one call may report that it inserted, and the table must hold exactly one row,
    // whichever thread won.
    EXPECT_EQ(std::count(inserted.begin(), inserted.end(), 1), 1);
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Made")).toInteger(), 1);
    EXPECT_EQ(database.connection().scalar(QStringLiteral("SELECT Name FROM Made")).toText(), QStringLiteral("built-in"));
}

// The server restarting under a clerk's session looks to the session like
// this: the server ends it from outside.
class ServerRestartTest : public ClerkSessionsTest
{
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp, so on a file no tables are made.
        if (!test::onPostgres())
            GTEST_SKIP() << "a file has no server to lose";
        ClerkSessionsTest::SetUp();
    }
    void endSessionOf(Connection &clerk)
    {
        // The session is found by its server process id and ended from the fixture's own
        // connection. The same thing happens to a session when its server restarts.
        const Value pid = clerk.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_FALSE(pid.isEmptyOrNull()) << errorDescriptions(clerk.errors()).toStdString();
        ASSERT_TRUE(database.connection().scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), { pid }).toBool())
            << errorDescriptions(database.connection().errors()).toStdString();
        // The server ends the session at once but not within the call.
        for (int tries = 0; tries < 200; ++tries) {
            if (database.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), { pid })
                    .toInteger()
                == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the session was not ended";
    }
};

TEST_F(ServerRestartTest, AReadAfterTheSessionEndedRunsOnTheSessionOpenedAgain)
{
    auto connection = clerk();
    Statement repeated = connection->prepare(QStringLiteral("SELECT LastNum FROM Counter WHERE CounterKey = ?"));
    ASSERT_TRUE(repeated.exec({ 1 }));
    ASSERT_TRUE(repeated.exec({ 1 }));  // prepared on the server from the second run
    endSessionOf(*connection);

    // After its session ended, the same Statement object has to run again on the session that was
    // opened again. The count of 1 shows nothing was written twice.
    ASSERT_TRUE(repeated.exec({ 1 })) << errorDescriptions(connection->errors()).toStdString();
    ASSERT_TRUE(repeated.next());
    EXPECT_EQ(repeated.value(0).toInteger(), 100);
    EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM Counter")).toInteger(), 1);
}

TEST_F(ServerRestartTest, ASaveCutByTheRestartReportsAndTheNextSaveStoresItWhole)
{
    auto connection = clerk();
    ASSERT_TRUE(connection->beginTransaction());
    ASSERT_TRUE(connection->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('first line')")));
    endSessionOf(*connection);

    // The session ended inside an open transaction, so the first line is lost with it. The next
    // step has to fail instead of carrying on in a new session.
    EXPECT_FALSE(connection->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('second line')")));
    const QString text = errorDescriptions(connection->errors());
    EXPECT_TRUE(text.startsWith(QLatin1String(
        "The connection to the server was lost. The unfinished work was not stored; try again. (")))
        << text.toStdString();
    // The message must stay on one line: the server's text, placed in parentheses, may not bring
    // in line breaks or tabs.
    EXPECT_FALSE(text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t'))) << text.toStdString();
    EXPECT_TRUE(FailureMessages::mayTryAgain(connection->errors()));
    // Commit fails because the transaction is already gone, and the depth returns to 0 so a new
    // one can begin.
    EXPECT_FALSE(connection->commitTransaction());
    EXPECT_EQ(connection->transactionDepth(), 0);

    // Save pressed again: the session is opened again and the whole is stored.
    ASSERT_TRUE(connection->beginTransaction()) << errorDescriptions(connection->errors()).toStdString();
    ASSERT_TRUE(connection->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('first line')")));
    ASSERT_TRUE(connection->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('second line')")));
    ASSERT_TRUE(connection->commitTransaction()) << errorDescriptions(connection->errors()).toStdString();

    Statement rows = database.connection().prepare(QStringLiteral("SELECT Name FROM Made ORDER BY MadeKey"));
    ASSERT_TRUE(rows.exec());
    QStringList names;
    while (rows.next())
        names << rows.value(0).toText();
    // Only the repeated transaction's two rows exist, in key order. The first line from the cut
    // transaction was not kept.
    EXPECT_EQ(names, (QStringList{ QStringLiteral("first line"), QStringLiteral("second line") }));
}

TEST_F(ServerRestartTest, AWriteOutsideATransactionIsReportedNotRepeated)
{
    auto connection = clerk();
    endSessionOf(*connection);
    // Outside a transaction the lost write is reported, not run again by itself. The counter stays
    // at 100 until the caller repeats it, and then reaches 101.
    EXPECT_FALSE(connection->execute(QStringLiteral("UPDATE Counter SET LastNum = LastNum + 1 WHERE CounterKey = 1")));
    const QString text = errorDescriptions(connection->errors());
    EXPECT_TRUE(text.startsWith(QLatin1String("The connection to the server was lost. It has been opened again: try again.")))
        << text.toStdString();
    EXPECT_EQ(lastNum(database.connection()), 100);
    ASSERT_TRUE(connection->execute(QStringLiteral("UPDATE Counter SET LastNum = LastNum + 1 WHERE CounterKey = 1")));
    EXPECT_EQ(lastNum(database.connection()), 101);
}

TEST_F(ServerRestartTest, WhileTheServerStaysAwayTheMessageSaysSo)
{
    auto connection = clerk();
    // Nobody may connect to the database for now: the server looks away.
    Connection maintenance;
    ASSERT_TRUE(maintenance.open(database.maintenanceParameters()));
    const QString name = connection->dialect().quoteIdentifier(connection->parameters().database);
    // With connections to the database refused, opening the session again fails. That leads to the
    // "cannot be reached now" message instead of "opened again".
    ASSERT_TRUE(maintenance.execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name)))
        << errorDescriptions(maintenance.errors()).toStdString();
    endSessionOf(*connection);
    EXPECT_FALSE(connection->execute(QStringLiteral("UPDATE Counter SET LastNum = 5 WHERE CounterKey = 1")));
    const QString text = errorDescriptions(connection->errors());
    EXPECT_TRUE(text.startsWith(QLatin1String(
        "The connection to the server was lost. The server cannot be reached now; try again when it is back.")))
        << text.toStdString();
    EXPECT_TRUE(FailureMessages::mayTryAgain(connection->errors()));

    ASSERT_TRUE(maintenance.execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(name)));
    // Once connections are allowed again, the same write succeeds on the next call without any
    // other step.
    ASSERT_TRUE(connection->execute(QStringLiteral("UPDATE Counter SET LastNum = 5 WHERE CounterKey = 1")))
        << errorDescriptions(connection->errors()).toStdString();
    EXPECT_EQ(lastNum(database.connection()), 5);
}

}  // namespace
