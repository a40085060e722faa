#pragma once

#include <QString>
#include <functional>

namespace tiz::db {
class Connection;
}

class WorkProgress;

// A step of long work made of statements the window cannot ask Stop
// between (a check of a whole company, an index build): it runs in a
// thread of its own while the window shows the step and answers Stop, and
// Stop interrupts the statement running on `connection` (on SQLite an
// interrupt, on the server a cancel request), again until the step has
// ended. The step's statements then fail; its outcome is not looked at.
class InterruptibleStep
{
public:
    // Runs `work`, which uses only `connection`, in the step `step`; false
    // when Stop was chosen (before or during it).
    static bool run(tiz::db::Connection &connection, WorkProgress &progress, const QString &step,
                    const std::function<void()> &work);
    // The same for a statement of a database handle of the caller's, which
    // `interrupt` interrupts (safe from another thread).
    static bool run(const std::function<void()> &interrupt, WorkProgress &progress, const QString &step,
                    const std::function<void()> &work);
    // The same for work that tells how far it has come but may wait long
    // between two tellings (a library writing a file): `turn`, asked in the
    // window's thread at each turn, shows what the work told and says
    // whether it may go on; its false, or Stop, calls `interrupt`.
    static bool runReporting(WorkProgress &progress, const std::function<bool()> &turn,
                             const std::function<void()> &interrupt, const std::function<void()> &work);
};
