// A server or link that stops answering without closing the connection: an
// interactive step gives up after the answer limit and says so; a commit
// whose answer never came is looked up once the server answers again, so
// the work is neither stored twice nor taken as stored when it is not;
// reports and lists wait as long as the server needs.

#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/db/statements/unansweredcommit.h"
#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tiz;
using namespace tiz::db;

namespace {

constexpr int kAnswerSeconds = 2;

class ServerSilenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::onPostgres())
            GTEST_SKIP() << "a file has no server to wait for";
        ASSERT_TRUE(database.isReady());
        stalled = std::make_unique<test::StalledClerk>(kAnswerSeconds);
        ASSERT_TRUE(database.connection().execute(
            QStringLiteral("CREATE TABLE Made (MadeKey %1, Name varchar(20))")
                .arg(database.connection().dialect().autoKeyType())));
        ASSERT_TRUE(stalled->open(database.parameters()));
        proxy = stalled->proxy();
        clerk = stalled->connection();
    }
    void TearDown() override { stalled.reset(); }

    std::int64_t made(const QString &name)
    {
        return database.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Made WHERE Name = ?"), { Value(name) })
            .toInteger();
    }
    // A save of one row: its key, or 0 when it failed.
    std::int64_t save(const QString &name, bool *committed)
    {
        *committed = false;
        Transaction transaction(*clerk);
        if (!transaction.isActive())
            return 0;
        Statement insert = clerk->prepare(QStringLiteral("INSERT INTO Made (Name) VALUES (?) RETURNING MadeKey"),
                                          Connection::StatementUse::Once);
        if (!insert.isValid() || !insert.exec({ Value(name) }) || !insert.next())
            return 0;
        const std::int64_t key = insert.value(0).toInteger();
        insert = Statement();
        *committed = transaction.commit();
        return key;
    }
    UnansweredCommit unanswered(std::int64_t key)
    {
        return UnansweredCommit(clerk->unansweredSession(),
                                { QStringLiteral("SELECT MadeKey FROM Made WHERE MadeKey = ?"), { Value(key) } });
    }
    // The step waited for the limit (never less) and ended because the
    // watch on the answer fired, having opened the connection again at most
    // once since `connectionsBefore`: how long a busy machine takes beyond
    // that is not the program's doing.
    void expectEndedByTheWatch(const QElapsedTimer &timer, int connectionsBefore)
    {
        EXPECT_GE(timer.elapsed(), kAnswerSeconds * 1000 - 100);
        EXPECT_LE(proxy->accepted() - connectionsBefore, 1);
        EXPECT_LT(timer.elapsed(), 120000) << "the step waited without end";
    }

    // What a step on a server that gives no answer is told.
    static void expectSilence(const ProviderErrors &errors)
    {
        const QString text = errorDescriptions(errors);
        EXPECT_TRUE(text.startsWith(QLatin1String("The server does not answer."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("within %1 seconds").arg(kAnswerSeconds))) << text.toStdString();
        EXPECT_TRUE(FailureMessages::mayTryAgain(errors)) << text.toStdString();
    }
    // A window's opening: it sends the reads it will make together, then
    // makes the first of them.
    Value openWindow()
    {
        clerk->readAhead({ { QStringLiteral("SELECT COUNT(*) FROM Made"), {} }, { QStringLiteral("SELECT 2"), {} } });
        return clerk->scalar(QStringLiteral("SELECT COUNT(*) FROM Made"));
    }

    test::TestDatabase database;
    std::unique_ptr<test::StalledClerk> stalled;
    test::StallingProxy *proxy = nullptr;
    Connection *clerk = nullptr;
};

TEST_F(ServerSilenceTest, AStepOnAServerThatStopsAnsweringEndsAtTheLimitAndTheNextWorksOnceItAnswers)
{
    ASSERT_EQ(clerk->scalar(QStringLiteral("SELECT COUNT(*) FROM Made")).toInteger(), 0);
    proxy->holdToServer(true);
    proxy->holdToClient(true);
    QElapsedTimer timer;
    timer.start();
    int connections = proxy->accepted();
    EXPECT_TRUE(clerk->scalar(QStringLiteral("SELECT COUNT(*) FROM Made")).isEmpty());
    expectEndedByTheWatch(timer, connections);
    const QString text = errorDescriptions(clerk->errors());
    EXPECT_TRUE(text.startsWith(QLatin1String("The server does not answer."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("within %1 seconds").arg(kAnswerSeconds))) << text.toStdString();
    EXPECT_TRUE(FailureMessages::mayTryAgain(clerk->errors()));

    // Still away: the next step does not hang either.
    timer.restart();
    connections = proxy->accepted();
    EXPECT_FALSE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('while away')")));
    // One attempt to open the connection again, which the silent server
    // does not answer either; then the step ends, saying so.
    expectEndedByTheWatch(timer, connections);
    expectSilence(clerk->errors());
    EXPECT_EQ(made(QStringLiteral("while away")), 0);

    proxy->forwardAll();
    ASSERT_TRUE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('back')")))
        << test::errorsOf(*clerk).toStdString();
    EXPECT_EQ(made(QStringLiteral("back")), 1);
}

// Every try waits once, at most the limit, and says what is true: the
// window opened again finds the connection given up, tries once to open it
// again, and is told that the server does not answer, not that the
// connection was lost.
TEST_F(ServerSilenceTest, AWindowOpenedAgainAndAgainOnASilentServerWaitsOnceEachTimeAndSaysItDoesNotAnswer)
{
    proxy->holdToServer(true);
    proxy->holdToClient(true);
    for (int opening = 0; opening < 3; ++opening) {
        QElapsedTimer timer;
        timer.start();
        const int connections = proxy->accepted();
        EXPECT_TRUE(openWindow().isEmpty()) << opening;
        expectEndedByTheWatch(timer, connections);
        // The connection given up is tried again by each later opening.
        if (opening > 0) {
            EXPECT_EQ(proxy->accepted() - connections, 1) << opening;
        }
        expectSilence(clerk->errors());
    }
    proxy->forwardAll();
    EXPECT_EQ(openWindow().toInteger(), 0) << test::errorsOf(*clerk).toStdString();
}

// The session ends and the server refuses the password when the connection
// is opened again: the clerk is told that it is the password, and later
// steps do not offer it again (each refusal is a failed login on the
// server).
TEST_F(ServerSilenceTest, APasswordRefusedOnOpeningAgainIsNamedAndNotOfferedAgain)
{
    const QString role = QStringLiteral("tiz_reopen_%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(database.connection().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'first-password'").arg(role)))
        << test::errorsOf(database.connection()).toStdString();
    const auto dropRole = qScopeGuard(
        [&] { database.connection().execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role)); });
    ConnectionParameters asRole = database.parameters();
    asRole.user = role;
    asRole.password = QStringLiteral("first-password");
    {
        test::StalledClerk cashier(kAnswerSeconds);
        ASSERT_TRUE(cashier.open(asRole));
        Connection &connection = *cashier.connection();
        const Value session = connection.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        ASSERT_FALSE(session.isEmpty()) << test::errorsOf(connection).toStdString();
        ASSERT_TRUE(database.connection().execute(QStringLiteral("ALTER ROLE %1 PASSWORD 'second-password'").arg(role)));
        ASSERT_TRUE(database.connection().execute(QStringLiteral("SELECT pg_terminate_backend(?)"), { session }));
        QElapsedTimer waited;
        waited.start();
        while (database.connection()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), { session })
                   .toInteger()
               != 0
               && waited.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));

        const int connections = cashier.proxy()->accepted();
        for (int step = 0; step < 3; ++step) {
            EXPECT_TRUE(connection.scalar(QStringLiteral("SELECT 7")).isEmpty()) << step;
            const QString text = errorDescriptions(connection.errors());
            EXPECT_TRUE(text.contains(QLatin1String("The server refused the password"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("password authentication failed"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("cannot be reached"))) << text.toStdString();
            EXPECT_FALSE(FailureMessages::mayTryAgain(connection.errors())) << text.toStdString();
        }
        // One login was tried, by the first step.
        EXPECT_EQ(cashier.proxy()->accepted() - connections, 1);
    }
}

TEST_F(ServerSilenceTest, AWriteInsideATransactionThatGetsNoAnswerStoresNothing)
{
    proxy->holdAtClientText("second line", false);
    ASSERT_TRUE(clerk->beginTransaction());
    ASSERT_TRUE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('first line')")));
    EXPECT_FALSE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('second line')")));
    const QString text = errorDescriptions(clerk->errors());
    EXPECT_TRUE(text.startsWith(QLatin1String("The server does not answer."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("the unfinished work was not stored"))) << text.toStdString();
    EXPECT_FALSE(FailureMessages::isOutcomeUnknown(clerk->errors()));
    EXPECT_FALSE(clerk->commitTransaction());
    EXPECT_EQ(clerk->transactionDepth(), 0);

    proxy->forwardAll();
    bool committed = false;
    ASSERT_NE(save(QStringLiteral("first line"), &committed), 0) << test::errorsOf(*clerk).toStdString();
    EXPECT_TRUE(committed);
    EXPECT_EQ(made(QStringLiteral("first line")), 1);
    EXPECT_EQ(made(QStringLiteral("second line")), 0);
}

// The server stored the work; only its answer was lost on the way.
TEST_F(ServerSilenceTest, ACommitWhoseAnswerWasLostIsFoundStoredAndNotStoredAgain)
{
    proxy->holdAtClientText("COMMIT", true);
    bool committed = true;
    QElapsedTimer timer;
    timer.start();
    const int connections = proxy->accepted();
    const std::int64_t key = save(QStringLiteral("document"), &committed);
    ASSERT_NE(key, 0) << test::errorsOf(*clerk).toStdString();
    EXPECT_FALSE(committed);
    expectEndedByTheWatch(timer, connections);
    EXPECT_TRUE(FailureMessages::isOutcomeUnknownAfterSilence(clerk->errors())) << test::errorsOf(*clerk).toStdString();
    EXPECT_FALSE(FailureMessages::mayTryAgain(clerk->errors()));
    EXPECT_NE(clerk->unansweredSession(), 0);
    const UnansweredCommit commit = unanswered(key);

    // Asked while the server is still away: not known.
    EXPECT_EQ(commit.check(*clerk), UnansweredCommit::Outcome::Unknown);
    proxy->forwardAll();
    EXPECT_EQ(commit.check(*clerk), UnansweredCommit::Outcome::Stored) << test::errorsOf(*clerk).toStdString();
    EXPECT_EQ(made(QStringLiteral("document")), 1);
}

// The COMMIT never reached the server: nothing is stored, and the save made
// again stores the work once.
TEST_F(ServerSilenceTest, ACommitThatNeverArrivedIsFoundNotStoredAndTheSaveMadeAgainStoresItOnce)
{
    proxy->holdAtClientText("COMMIT", false);
    bool committed = true;
    const std::int64_t key = save(QStringLiteral("document"), &committed);
    ASSERT_NE(key, 0);
    EXPECT_FALSE(committed);
    EXPECT_TRUE(FailureMessages::isOutcomeUnknown(clerk->errors())) << test::errorsOf(*clerk).toStdString();
    const UnansweredCommit commit = unanswered(key);

    proxy->forwardAll();
    EXPECT_EQ(commit.check(*clerk), UnansweredCommit::Outcome::NotStored) << test::errorsOf(*clerk).toStdString();
    EXPECT_EQ(made(QStringLiteral("document")), 0);
    ASSERT_NE(save(QStringLiteral("document"), &committed), 0) << test::errorsOf(*clerk).toStdString();
    EXPECT_TRUE(committed);
    EXPECT_EQ(made(QStringLiteral("document")), 1);
}

// A session that still holds the transaction (a frozen server process may
// yet read the COMMIT) leaves the outcome open until it is gone.
TEST_F(ServerSilenceTest, WhileTheSessionThatSentTheCommitIsThereTheOutcomeIsNotGuessed)
{
    ASSERT_TRUE(clerk->beginTransaction());
    ASSERT_TRUE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('held')")));
    const std::int64_t session = clerk->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInteger();
    ASSERT_NE(session, 0);
    ASSERT_TRUE(clerk->rollbackTransaction());
    // Another session of the same login stands for the one still there.
    auto other = database.openAnother();
    const std::int64_t otherSession = other->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInteger();
    const UnansweredCommit commit(otherSession, { QStringLiteral("SELECT MadeKey FROM Made WHERE Name = 'held'"), {} });
    // It is asked to end and, running, ends at once: then nothing is stored.
    EXPECT_EQ(commit.check(*clerk), UnansweredCommit::Outcome::NotStored) << test::errorsOf(*clerk).toStdString();
    EXPECT_EQ(database.connection()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), { Value(otherSession) })
                  .toInteger(),
              0);
}

TEST_F(ServerSilenceTest, AReportOrListWaitsAsLongAsTheServerWorksAnInteractiveStepDoesNot)
{
    const QString slow = QStringLiteral("SELECT COUNT(*) FROM (SELECT pg_sleep(%1)) AS waited").arg(kAnswerSeconds + 1);
    {
        const Connection::UnlimitedWait report(*clerk);
        EXPECT_EQ(clerk->scalar(slow).toInteger(), 1) << test::errorsOf(*clerk).toStdString();
    }
    EXPECT_TRUE(clerk->scalar(slow).isEmpty());
    EXPECT_TRUE(errorDescriptions(clerk->errors()).startsWith(QLatin1String("The server does not answer.")));
    EXPECT_EQ(clerk->scalar(QStringLiteral("SELECT 7")).toInteger(), 7) << test::errorsOf(*clerk).toStdString();
}

// The link drops inside the clerk's transaction: the server's session stays,
// never told, holding what the transaction took. Once the link is back, the
// clerk's next step takes the same at once: the connection opened again
// ends the session it left. Another clerk's session, holding a transaction
// of its own, is left as it was.
TEST_F(ServerSilenceTest, TheConnectionOpenedAgainEndsTheSessionItLeftAndNoOther)
{
    const std::unique_ptr<Connection> other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    Transaction hers(*other);
    ASSERT_TRUE(hers.isActive());
    ASSERT_TRUE(other->execute(QStringLiteral("SELECT pg_advisory_xact_lock(4302)")));
    const auto held = [this](int lock) {
        return database.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted"
                                   " AND objid = ? AND database = (SELECT oid FROM pg_database"
                                   " WHERE datname = current_database())"),
                    { Value(lock) })
            .toInteger();
    };

    proxy->keepServerSessions(true);
    {
        Transaction mine(*clerk);
        ASSERT_TRUE(mine.isActive());
        ASSERT_TRUE(clerk->execute(QStringLiteral("SELECT pg_advisory_xact_lock(4301)")))
            << test::errorsOf(*clerk).toStdString();
        proxy->holdToServer(true);
        proxy->holdToClient(true);
        EXPECT_FALSE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('lost')")));
        expectSilence(clerk->errors());
    }
    // The session left holds the clerk's lock still.
    EXPECT_EQ(held(4301), 1);

    proxy->forwardAll();
    {
        Transaction again(*clerk);
        ASSERT_TRUE(again.isActive());
        EXPECT_TRUE(clerk->execute(QStringLiteral("SELECT pg_advisory_xact_lock(4301)")))
            << test::errorsOf(*clerk).toStdString();
        EXPECT_TRUE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('again')")));
        EXPECT_TRUE(again.commit()) << test::errorsOf(*clerk).toStdString();
    }
    EXPECT_EQ(made(QStringLiteral("again")), 1);
    EXPECT_EQ(made(QStringLiteral("lost")), 0);
    // Hers stands, her transaction with it.
    EXPECT_EQ(held(4302), 1);
    ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('hers')")))
        << test::errorsOf(*other).toStdString();
    EXPECT_TRUE(hers.commit());
    EXPECT_EQ(made(QStringLiteral("hers")), 1);
}

}  // namespace
