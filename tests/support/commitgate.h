#pragma once

#include "platform/db/value.h"

#include <QString>
#include <functional>
#include <memory>

namespace tiz::db {
class Connection;
}

namespace tiz::test {

class TestDatabase;

// Holds a server session's save at its very commit, with all its
// transaction holds, for the tests where another clerk's step runs while a
// save is under way: a trigger the commit runs (deferred, on the rows the
// save adds to `table`) waits for a lock the gate's own session keeps
// while it is shut. Only the sessions let in are held. Nothing on a file.
class CommitGate
{
public:
    CommitGate(const TestDatabase &database, const QString &table);
    ~CommitGate();

    // Shuts the gate for the saves of session `pid`; false when it could
    // not be set up.
    bool shut(const Value &pid);
    // The saves held go on.
    void open();

    // What otherDuringSave saw.
    struct HeldSave
    {
        bool saveHeld = false;     // the save was held at its commit
        bool otherWaited = false;  // the other step then waited on it
    };
    // Runs `save` of session `saving` on this thread, held at its commit
    // (a row it writes to `table`): once it is held, `other` of session
    // `otherSession` runs; once that waits on the save, the save goes on.
    static HeldSave otherDuringSave(const TestDatabase &database, const QString &table, const Value &saving,
                                    const Value &otherSession, const std::function<void()> &save,
                                    const std::function<void()> &other);

private:
    const TestDatabase &m_database;
    QString m_table;
    std::unique_ptr<db::Connection> m_keeper;
};

}  // namespace tiz::test
