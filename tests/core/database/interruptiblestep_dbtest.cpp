// A step of long work that the window cannot ask Stop within: Stop
// interrupts the statement it runs, on either engine.

#include "core/work/interruptiblestep.h"
#include "core/work/workprogress.h"
#include "platform/db/connection.h"
#include "support/companydatabasetest.h"
#include "support/workwatch.h"

#include <QEvent>
#include <QLabel>

#include <chrono>
#include <future>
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
        // Stop is chosen at the first report after the step's thread has
        // begun its statement: on a busy machine the thread may start
        // several reports late, so the count of reports says nothing.
        if (window.Label1->text() == step && running && ++reports == 1) {
            ranWhenStopped = true;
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

// A step that tells nothing for long (a library writing a file) still has
// its window served: what the step posts to the window while it runs, a
// call and a repaint, is handled before the step ends.
TEST_F(InterruptibleStepTest, TheWindowIsServedWhileTheStepTellsNothing)
{
    WorkProgress progress({ "frmTestProgress", "Test", "Done", "Stop the test" });
    const QString step = QStringLiteral("Packing the backup.");
    struct PaintWatch : QObject
    {
        std::promise<void> painted;
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !seen) {
                seen = true;
                painted.set_value();
            }
            return false;
        }
    };
    std::promise<void> called;
    PaintWatch paints;
    bool callHandled = false;
    bool paintHandled = false;
    const bool wentOn = InterruptibleStep::runReporting(
        progress, [&] { return progress.report(step, 1, 2); }, {}, [&] {
            std::future<void> call = called.get_future();
            std::future<void> paint = paints.painted.get_future();
            QMetaObject::invokeMethod(&progress, [&] {
                progress.Label1->installEventFilter(&paints);
                progress.Label1->setText(QStringLiteral("Writing the archive's directory."));
                called.set_value();
            }, Qt::QueuedConnection);
            // Bounded only so that a window left unserved fails the test
            // instead of hanging it.
            callHandled = call.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            paintHandled = paint.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        });
    EXPECT_TRUE(wentOn);
    EXPECT_TRUE(callHandled);
    EXPECT_TRUE(paintHandled);
    EXPECT_FALSE(progress.stopped());
}

} // namespace
