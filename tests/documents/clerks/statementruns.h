#pragma once

#include "platform/db/statementwatch.h"

#include <deque>
#include <functional>
#include <utility>

namespace tiz::test {

// Another clerk's steps, each run right after this clerk's session ran a
// statement it waits for, in order: what the other clerk does "meanwhile"
// between two statements of this clerk's, placed by the program's own
// statements rather than by the machine's pace. The clerk is the first
// session to run a statement outside a step. Everything goes on to the
// watch installed before. The server tells each statement it runs; a
// file tells none here: server tests only.
class StatementRuns : public db::StatementWatch
{
public:
    // Answers true for the statement of this clerk's after which the next
    // step runs.
    using After = std::function<bool(const QString &sql, const QList<Value> &values)>;

    explicit StatementRuns(std::deque<std::pair<After, std::function<void()>>> steps)
        : m_before(StatementWatch::installed()), m_steps(std::move(steps))
    {
        install(this);
    }
    ~StatementRuns() override { install(m_before); }
    StatementRuns(const StatementRuns &) = delete;
    StatementRuns &operator=(const StatementRuns &) = delete;

    // Steps not run yet (the clerk never ran the statements they wait for).
    std::size_t left() const { return m_steps.size(); }

    void ran(const void *session, db::Engine engine, const QString &sql, const QList<Value> &values, bool succeeded,
             std::int64_t rowsChanged) override
    {
        if (m_before)
            m_before->ran(session, engine, sql, values, succeeded, rowsChanged);
        if (m_running || m_steps.empty())
            return;
        if (!m_clerk)
            m_clerk = session;
        if (session != m_clerk || !m_steps.front().first(sql, values))
            return;
        const std::function<void()> step = std::move(m_steps.front().second);
        m_steps.pop_front();
        m_running = true;
        step();
        m_running = false;
    }
    void begun(const void *session, db::Engine engine, int depth) override
    {
        if (m_before)
            m_before->begun(session, engine, depth);
    }
    void committed(const void *session, db::Engine engine, int depth) override
    {
        if (m_before)
            m_before->committed(session, engine, depth);
    }
    void rolledBack(const void *session, db::Engine engine, int depth) override
    {
        if (m_before)
            m_before->rolledBack(session, engine, depth);
    }
    void opened(const void *session, const db::ConnectionParameters &parameters) override
    {
        if (m_before)
            m_before->opened(session, parameters);
    }
    void closed(const void *session) override
    {
        if (m_before)
            m_before->closed(session);
    }

private:
    db::StatementWatch *m_before;
    std::deque<std::pair<After, std::function<void()>>> m_steps;
    const void *m_clerk = nullptr;
    bool m_running = false;
};

}  // namespace tiz::test
