#pragma once

#include "platform/db/value.h"

#include <QList>

#include <functional>

namespace tiz::db {
class Connection;
class Transaction;
}

namespace tiz::test {

class TestDatabase;

// A server session seen from a watcher's session of its own, for the tests
// where one clerk's step must wait on what another clerk holds.
class LockWatch
{
public:
    explicit LockWatch(const TestDatabase &database) : m_database(database) {}

    // The server's id of `connection`'s session.
    static Value sessionOf(db::Connection &connection);
    // Whether a session of `connection`'s database waits for a lock now, at
    // one look: the server's other databases are other tests'.
    static bool aSessionWaits(db::Connection &connection);
    // Waits until session `pid` waits for a lock another session holds;
    // false when it never did (a minute of looks).
    bool waitsOnALock(const Value &pid) const;
    // The same, looking only while `ended` says no: false once the session's
    // step ended without waiting.
    bool waitsOnALockUnless(const Value &pid, const std::function<bool()> &ended) const;
    // Runs `step` on this thread while another waits for session `pid` to
    // wait on a lock and then runs `release`, which frees what it waits for.
    // `release` runs even when the session never waited, so the step always
    // ends; the answer says whether it was seen waiting.
    bool releaseOnceWaiting(const Value &pid, const std::function<void()> &step,
                            const std::function<void()> &release) const;

    // What `deleteDuringSave` saw.
    struct DeleteDuringSave
    {
        bool numbersHeld = false;   // another session held the last numbers
        bool saveWaited = false;    // the save reached the held numbers
        bool deleteWaited = false;  // the delete then waited on the save
    };
    // Runs the save `save` of session `saving` while a session of the
    // watch's own holds the `lastNumColumn` of the last numbers: once the
    // save waits there (holding what it names), `remove` of session
    // `deleting` starts; once that waits on the save, the numbers go.
    DeleteDuringSave deleteDuringSave(const Value &saving, const Value &deleting, const QString &lastNumColumn,
                                      const std::function<void()> &save,
                                      const std::function<void()> &remove) const;

    // What heldStepBeside saw.
    struct HeldStep
    {
        bool rowHeld = false;     // a session of the watch's own held the row
        bool stepWaited = false;  // the step reached the held row
        bool otherWaited = false; // the other step then waited on the first
    };
    // Runs `step` of session `stepping` while a session of the watch's own
    // holds the one row `heldRow` writes (with `values`): once the step
    // waits there (holding what it took before), `other` of session
    // `otherSession` starts; once that waits on the step, the row goes.
    HeldStep heldStepBeside(const Value &stepping, const Value &otherSession, const QString &heldRow,
                            const QList<Value> &values, const std::function<void()> &step,
                            const std::function<void()> &other) const;

    // The same with the step another program's (ClerkProgram): `start`
    // sets it going and returns, and `own`, this program's, runs on this
    // thread once the step waits at the held row.
    HeldStep heldProgramBeside(const Value &stepping, const Value &owning, const QString &heldRow,
                               const QList<Value> &values, const std::function<void()> &start,
                               const std::function<void()> &own) const;

private:
    // A session of the watch's own holds the one row `heldRow` writes (with
    // `values`) in a transaction, and `held` runs while it does; `held` lets
    // the row go by rolling the transaction back. Nothing runs when the row
    // could not be held.
    HeldStep whileRowHeld(const QString &heldRow, const QList<Value> &values,
                          const std::function<void(HeldStep &, db::Transaction &)> &held) const;

    const TestDatabase &m_database;
};

}  // namespace tiz::test
