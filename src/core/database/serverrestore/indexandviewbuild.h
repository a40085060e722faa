#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// The indexes and views of a restored company, made on its connection in a
// thread of their own so that the window stays answered while the server
// builds them (on a large company the longest part of a restore). Each
// statement is asked for through the restore's progress first, so a Stop
// already chosen ends the build there; a Stop chosen while a statement runs
// cancels that statement on the server. Either way nothing of the build is
// kept (it runs in one transaction).
class IndexAndViewBuild
{
public:
    // As ServerDumpLoad::Progress: false once the restore is to stop.
    using Progress = std::function<bool(const QString &step, qint64 done, qint64 total)>;

    IndexAndViewBuild(tiz::db::Connection &database, Progress progress);

    enum class Outcome { Made, Failed, Stopped };
    // Runs the build and serves the program's events until it ends.
    // Failed: *error says why.
    Outcome run(QString *error);
    // Asked from the window's Stop while run() serves events.
    void stop();

    static QString stepText();

private:
    bool allowNext(int done, int total);
    void cancelRunningStatement();

    tiz::db::Connection &m_database;
    Progress m_progress;
    qint64 m_session = 0;
    std::atomic<bool> m_stopAsked { false };
    std::atomic<bool> m_statementRuns { false };
    tiz::db::Connection *m_canceller = nullptr;
};

} // namespace Module1
