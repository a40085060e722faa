// A server or link that stops answering without closing the connection: an
// interactive step gives up after the answer limit and says so; a commit
// whose answer never came is looked up once the server answers again, so
// the work is neither stored twice nor taken as stored when it is not;
// reports and lists wait as long as the server needs.

#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/db/unansweredcommit.h"
#include "support/stalledclerk.h"
#include "support/stallingproxy.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QElapsedTimer>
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
    // does not answer either; then the step ends.
    EXPECT_LE(proxy->accepted() - connections, 1);
    EXPECT_LT(timer.elapsed(), 120000) << "the step waited without end";
    EXPECT_EQ(made(QStringLiteral("while away")), 0);

    proxy->forwardAll();
    ASSERT_TRUE(clerk->execute(QStringLiteral("INSERT INTO Made (Name) VALUES ('back')")))
        << test::errorsOf(*clerk).toStdString();
    EXPECT_EQ(made(QStringLiteral("back")), 1);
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

}  // namespace
