#include "core/connection/upgradesteps.h"

#include "core/work/interruptiblestep.h"
#include "core/work/workprogress.h"
#include "platform/db/connection.h"

#include <QApplication>

#include <atomic>

// The window and what holds while it shows: no answer limit, and the
// pointer as every button takes it (the open waits under a busy pointer).
struct UpgradeSteps::Window
{
    explicit Window(tiz::db::Connection &connection)
        : waiting(QApplication::overrideCursor() != nullptr), unlimited(connection),
          progress({ QStringLiteral("frmSettleProgress"), QStringLiteral("Opening the company"),
                     QStringLiteral("Company brought up to this version"), QStringLiteral("Stop opening the company") })
    {
        if (waiting)
            QApplication::restoreOverrideCursor();
        // Told at the click, not when the report it came in returns: the
        // piece going on meanwhile is the last.
        QObject::connect(&progress, &WorkProgress::stopChosen, &progress, [this] { stop = true; });
    }
    ~Window()
    {
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    const bool waiting;
    const tiz::db::Connection::UnlimitedWait unlimited;
    WorkProgress progress;
    std::atomic<bool> stop { false };
};

UpgradeSteps::UpgradeSteps(tiz::db::Connection &connection) : m_connection(connection) {}

UpgradeSteps::~UpgradeSteps() = default;

void UpgradeSteps::close()
{
    m_window.reset();
}

UpgradeSteps::Outcome UpgradeSteps::run(const QString &step, const std::function<bool(const Piece &)> &work)
{
    if (!m_window)
        m_window = std::make_unique<Window>(m_connection);
    Window &window = *m_window;
    std::atomic<qint64> done { 0 }, total { 0 };
    const Piece piece = [&](qint64 d, qint64 t) {
        done = d;
        total = t;
        return !window.stop;
    };
    bool stored = false;
    InterruptibleStep::runReporting(
        window.progress,
        [&] {
            const bool on = total > 0 ? window.progress.report(step, done, total) : window.progress.reportBusy(step);
            if (!on)
                window.stop = true;
            return on;
        },
        m_connection.interrupter(), [&] { stored = work(piece); });
    if (stored)
        return Outcome::Done;
    if (window.stop) {
        // The interrupted statement's failure is the Stop's, not a fault.
        m_connection.clearErrors();
        return Outcome::Stopped;
    }
    return Outcome::Failed;
}
