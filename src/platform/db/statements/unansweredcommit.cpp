#include "platform/db/statements/unansweredcommit.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <chrono>
#include <thread>
#include <utility>

namespace tiz::db {

UnansweredCommit::UnansweredCommit(std::int64_t session, BatchStep probe)
    : m_session(session), m_probe(std::move(probe))
{
}

UnansweredCommit::Outcome UnansweredCommit::check(Connection &connection) const
{
    // Asked before the probe: a session found gone cannot store the work
    // after the probe has looked.
    std::int64_t sessionsLeft = 0;
    const bool server = connection.engine() == Engine::Postgres && m_session != 0;
    if (server) {
        const Value left = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                             { Value(m_session) });
        if (!left.isNumber())
            return Outcome::Unknown;
        sessionsLeft = left.toInteger();
    }
    Statement probe = connection.prepare(m_probe.sql, Connection::StatementUse::Once);
    if (!probe.isValid() || !probe.exec(m_probe.values))
        return Outcome::Unknown;
    if (probe.next())
        return Outcome::Stored;
    if (probe.failed())
        return Outcome::Unknown;
    if (sessionsLeft == 0)
        return Outcome::NotStored;
    // Still there with the COMMIT unread or unanswered: ended, so that it
    // cannot store the work after the clerk stored it again. A session that
    // runs ends at once; a frozen one only when it runs again.
    connection.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), { Value(m_session) });
    for (int tries = 0; tries < 20; ++tries) {
        const Value left = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                             { Value(m_session) });
        if (!left.isNumber())
            return Outcome::Unknown;
        if (left.toInteger() == 0)
            return check(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Outcome::Unknown;
}

}  // namespace tiz::db
