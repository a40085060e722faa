#include "core/work/interruptiblestep.h"

#include "core/work/workprogress.h"
#include "platform/db/connection.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// How often the window is served while the step runs: Stop is answered
// well within a second.
constexpr int kServeEveryMilliseconds = 100;

} // namespace

bool InterruptibleStep::run(tiz::db::Connection &connection, WorkProgress &progress, const QString &step,
                            const std::function<void()> &work)
{
    return run(connection.interrupter(), progress, step, work);
}

bool InterruptibleStep::run(const std::function<void()> &interrupt, WorkProgress &progress, const QString &step,
                            const std::function<void()> &work)
{
    return runReporting(progress, [&] { return progress.reportBusy(step); }, interrupt, work);
}

bool InterruptibleStep::runReporting(WorkProgress &progress, const std::function<bool()> &turn,
                                     const std::function<void()> &interrupt, const std::function<void()> &work)
{
    if (!turn())
        return false;
    std::atomic<bool> ended { false };
    QEventLoop loop;
    QTimer serve;
    serve.setInterval(kServeEveryMilliseconds);
    QObject::connect(&serve, &QTimer::timeout, &loop, [&] {
        if (ended) {
            loop.quit();
            return;
        }
        // Asked again at each turn: a statement that began after the last
        // interrupt is ended too.
        if ((!turn() || progress.stopped()) && interrupt)
            interrupt();
    });
    std::thread worker([&] {
        work();
        ended = true;
        // The window's thread goes on at once, not at its next turn: a
        // short statement costs no turn's wait.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    serve.start();
    loop.exec();
    worker.join();
    return !progress.stopped();
}
