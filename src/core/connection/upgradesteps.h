#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tiz::db {
class Connection;
}

class WorkProgress;

// The steps of a company's first open that go over whole tables, under one
// window ("Opening the company") with a bar and Stop. Each runs in a thread
// of its own while the window shows it and answers Stop, which ends the
// statement running; the server is waited on as long as a step takes (a
// busy server is not a silent one), a lock another session holds is waited
// on until it is let go or Stop is chosen, and no pause of the window leaves a
// step's transaction idle. The window shows at the first step run: an open
// with nothing to bring up to date shows none.
class UpgradeSteps
{
public:
    enum class Outcome { Done, Stopped, Failed };
    // Told by a step after each piece (`done` of `total`); false once Stop
    // was chosen, and the step then leaves what it changed undone.
    using Piece = std::function<bool(qint64 done, qint64 total)>;

    explicit UpgradeSteps(tiz::db::Connection &connection);
    ~UpgradeSteps();
    UpgradeSteps(const UpgradeSteps &) = delete;
    UpgradeSteps &operator=(const UpgradeSteps &) = delete;

    // Runs `work` (true when it is done and stored, false when a statement
    // failed or a piece was told to stop) under the window showing `step`.
    // Stopped when Stop was chosen before it or during it and it did not
    // end; Failed, with the reason on the connection, when it failed.
    Outcome run(const QString &step, const std::function<bool(const Piece &)> &work);
    // The window goes before a message is shown.
    void close();

private:
    struct Window;

    tiz::db::Connection &m_connection;
    std::unique_ptr<Window> m_window;
};
