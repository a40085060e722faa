/*
 * Watches server sessions from sessions of its own to show that one test step blocks on a row
 * lock. The waits are seen by polling the PostgreSQL activity view. releaseOnceWaiting runs a step
 * on the calling thread while a second thread waits for it to block and then releases it.
 * whileRowHeld takes the contested row in a transaction on another connection. heldStepBeside and
 * heldProgramBeside nest these so that a first step blocks on the held row and a second blocks on
 * the first, and only then is the row rolled back.
 */
#include "support/lockwatch.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"

#include <chrono>
#include <memory>
#include <thread>

namespace tiz::test {

Value LockWatch::sessionOf(db::Connection &connection)
{
    // pg_backend_pid is the server process serving this connection, the pid the other queries
    // match.
    return connection.scalar(QStringLiteral("SELECT pg_backend_pid()"));
}

bool LockWatch::aSessionWaits(db::Connection &connection)
{
    // Ungranted locks count only when their session is on the current database.
    return connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND pid IN"
                                      " (SELECT pid FROM pg_stat_activity WHERE datname = current_database())"))
               .toInteger()
           > 0;
}

bool LockWatch::waitsOnALock(const Value &pid) const
{
    // With a predicate that never ends the wait, only the look limit stops it.
    return waitsOnALockUnless(pid, [] { return false; });
}

bool LockWatch::waitsOnALockUnless(const Value &pid, const std::function<bool()> &ended) const
{
    // The looks come from a session opened for this wait; when none opens, the loop never runs and
    // the answer is false.
    const std::unique_ptr<db::Connection> watcher = m_database.openAnother();
    // The server tells no one when a session starts to wait: it is looked
    // at until it does.
    for (int looks = 0; watcher && looks < 6000 && !ended(); ++looks) {
        // Exactly one row means that session is blocked on a lock right now.
        if (watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"
                                           " AND wait_event_type = 'Lock'"),
                            { pid })
                .toInteger()
            == 1)
            return true;
        // 6000 looks 10 ms apart come to about a minute, plus each query's own time.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool LockWatch::releaseOnceWaiting(const Value &pid, const std::function<void()> &step,
                                   const std::function<void()> &release) const
{
    bool waited = false;
    // The releaser writes waited by reference; the join below makes that write visible before it
    // is returned.
    std::thread releaser([&] {
        waited = waitsOnALock(pid);
        release();
    });
    // The step runs here and may stay blocked until the releaser's release frees it.
    step();
    releaser.join();
    return waited;
}

LockWatch::HeldStep LockWatch::whileRowHeld(const QString &heldRow, const QList<Value> &values,
                                            const std::function<void(HeldStep &, db::Transaction &)> &held) const
{
    HeldStep seen;
    // When the holder cannot open, seen keeps every flag false and held never runs.
    const std::unique_ptr<db::Connection> holder = m_database.openAnother();
    if (!holder || !holder->isOpen())
        return seen;
    db::Transaction holding(*holder);
    // Exactly one written row is required, so the held lock covers just the row the test names;
    // otherwise held never runs.
    seen.rowHeld = holding.isActive() && holder->execute(heldRow, values) && holder->rowsAffected() == 1;
    if (seen.rowHeld)
        held(seen, holding);
    return seen;
}

LockWatch::HeldStep LockWatch::heldStepBeside(const Value &stepping, const Value &otherSession,
                                              const QString &heldRow, const QList<Value> &values,
                                              const std::function<void()> &step,
                                              const std::function<void()> &other) const
{
    return whileRowHeld(heldRow, values, [&](HeldStep &seen, db::Transaction &holding) {
        // The outer release runs only once the step is seen waiting: it runs other and waits for
        // that to block on the step, and only then does the inner release roll the holding
        // transaction back and free the step.
        seen.stepWaited = releaseOnceWaiting(stepping, step, [&] {
            seen.otherWaited = releaseOnceWaiting(otherSession, other, [&] { holding.rollback(); });
        });
    });
}

LockWatch::HeldStep LockWatch::heldProgramBeside(const Value &stepping, const Value &owning,
                                                 const QString &heldRow, const QList<Value> &values,
                                                 const std::function<void()> &start,
                                                 const std::function<void()> &own) const
{
    return whileRowHeld(heldRow, values, [&](HeldStep &seen, db::Transaction &holding) {
        // start returns at once, so this thread looks for the wait itself without a releaser; a
        // step that never waits leaves stepWaited false after about a minute.
        start();
        seen.stepWaited = waitsOnALock(stepping);
        // The own step runs even when the other never waited, and the row
        // goes once it waits or ends, so that both always end.
        seen.otherWaited = releaseOnceWaiting(owning, own, [&] { holding.rollback(); });
    });
}

// The held row is LastNum with the column set to itself, which locks the row and leaves its value
// as it was.
LockWatch::DeleteDuringSave LockWatch::deleteDuringSave(const Value &saving, const Value &deleting,
                                                        const QString &lastNumColumn,
                                                        const std::function<void()> &save,
                                                        const std::function<void()> &remove) const
{
    // The caller names the column, never outside text.
    const HeldStep seen = heldStepBeside(saving, deleting, QStringLiteral("UPDATE LastNum SET %1 = %1").arg(lastNumColumn),
                                         {}, save, remove);
    // The three flags map one to one onto DeleteDuringSave's.
    return { seen.rowHeld, seen.stepWaited, seen.otherWaited };
}

}  // namespace tiz::test
