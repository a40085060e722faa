#include "core/connection/upgradesteps.h"

#include "core/work/interruptiblestep.h"
#include "core/work/workprogress.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/statements/statementwatch.h"

#include <QApplication>

#include <atomic>

namespace upgradesteps_detail {

// What another session holds (a long report holding a table) is waited on
// while the window shows, as long as it is held, and Stop ends the wait: a
// step that failed on a held lock is run again until it is done or Stop is
// chosen. On a server each try waits the session's lock wait, and Stop's
// cancel request ends it. A file's engine looks at no interrupt while it
// waits on another connection's lock, so there each try waits a short
// while only, for Stop to be answered at once.
class HeldLockWait
{
public:
    explicit HeldLockWait(tiz::db::Connection &connection) : m_connection(connection)
    {
        // A server's session setting is left alone: a statement outside a
        // transaction would take along the reads the open keeps for after
        // the upgrade's last write.
        if (connection.engine() != tiz::db::Engine::Sqlite)
            return;
        const tiz::Value wait = connection.scalar(QStringLiteral("PRAGMA busy_timeout"));
        if (connection.errors().isEmpty()
            && connection.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(kFileWaitMilliseconds)))
            m_restore = QStringLiteral("PRAGMA busy_timeout = %1").arg(wait.toInteger());
        connection.clearErrors();
    }
    ~HeldLockWait()
    {
        if (m_restore.isEmpty())
            return;
        // What the last step's failure said is kept for the message.
        const tiz::ProviderErrors errors = m_connection.errors();
        m_connection.execute(m_restore);
        m_connection.clearErrors();
        if (!errors.isEmpty())
            m_connection.setError(errors.first().number, errors.first().description);
    }
    HeldLockWait(const HeldLockWait &) = delete;
    HeldLockWait &operator=(const HeldLockWait &) = delete;

    // Whether the failure on `connection` is a lock another held past the
    // wait: the step may run again.
    static bool held(const tiz::db::Connection &connection)
    {
        const tiz::ProviderErrors &errors = connection.errors();
        if (errors.isEmpty())
            return false;
        if (connection.engine() != tiz::db::Engine::Sqlite)
            return tiz::db::FailureMessages::isDataInUse(errors);
        const std::int64_t primary = errors.first().number & 0xff;
        return primary == 5 || primary == 6; // SQLITE_BUSY, SQLITE_LOCKED
    }

private:
    // Short, so that Stop is answered at once.
    static constexpr int kFileWaitMilliseconds = 50;

    tiz::db::Connection &m_connection;
    QString m_restore;
};

} // namespace upgradesteps_detail

using upgradesteps_detail::HeldLockWait;

// The window and what holds while it shows: no answer limit, a wait on
// what another session holds until it is let go or Stop is chosen, and the
// pointer as every button takes it (the open waits under a busy pointer).
struct UpgradeSteps::Window
{
    explicit Window(tiz::db::Connection &connection)
        : waiting(QApplication::overrideCursor() != nullptr), unlimited(connection), heldLockWait(connection),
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
    const HeldLockWait heldLockWait;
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
        m_connection.interrupter(), [&] {
            // Run again while another session holds what it needs.
            while (!(stored = work(piece)) && !window.stop && HeldLockWait::held(m_connection))
                if (tiz::db::StatementWatch *watch = tiz::db::StatementWatch::installed())
                    watch->waitedOnLock(m_connection.engine());
        });
    if (stored)
        return Outcome::Done;
    if (window.stop) {
        // The interrupted statement's failure is the Stop's, not a fault.
        m_connection.clearErrors();
        return Outcome::Stopped;
    }
    return Outcome::Failed;
}
