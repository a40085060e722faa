// A step of long work that the window cannot ask Stop within: Stop
// interrupts the statement it runs, on either engine.

#include "core/work/interruptiblestep.h"
#include "core/work/workprogress.h"
#include "platform/db/connection.h"
#include "support/companydatabasetest.h"
#include "support/workwatch.h"

#include <gtest/gtest.h>

namespace {

class InterruptibleStepTest : public tiz::test::CompanyDatabaseTest
{
protected:
    // A statement that never ends by itself on the test's engine.
    QString endlessStatement()
    {
        return db().engine() == tiz::db::Engine::Postgres
            ? QStringLiteral("SELECT count(*) FROM generate_series(1, 9000000000000)")
            : QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    }
};

// Stop chosen while the statement runs ends it: the step says it was
// stopped and the statement failed; a step not stopped runs to its end.
TEST_F(InterruptibleStepTest, StopEndsTheRunningStatement)
{
    std::unique_ptr<tiz::db::Connection> connection = database.openAnother();
    const QString step = QStringLiteral("Checking the company.");
    WorkProgress progress({ "frmTestProgress", "Test", "Done", "Stop the test" });
    int reports = 0;
    bool ranWhenStopped = false;
    std::atomic<bool> running { false };
    tiz::test::WorkWatch watch([&](WorkProgress &window) {
        // The second report comes while the statement runs.
        if (window.Label1->text() == step && ++reports == 2) {
            ranWhenStopped = running;
            return true;
        }
        return false;
    });
    bool ran = true;
    const bool wentOn = InterruptibleStep::run(*connection, progress, step, [&] {
        running = true;
        connection->clearErrors();
        ran = connection->execute(endlessStatement());
    });
    EXPECT_FALSE(wentOn);
    EXPECT_TRUE(ranWhenStopped);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(progress.stopped());

    WorkProgress other({ "frmTestProgress", "Test", "Done", "Stop the test" });
    tiz::Value counted;
    EXPECT_TRUE(InterruptibleStep::run(*connection, other, step, [&] {
        counted = connection->scalar(QStringLiteral("SELECT 6 * 7"));
    }));
    EXPECT_EQ(counted.toInteger(), 42);
}

} // namespace
