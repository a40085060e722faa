#pragma once

#include "documents/clerks/chainedwatch.h"

#include <deque>
#include <functional>
#include <utility>

namespace tiz::test {

// Another clerk's steps, each run right after this clerk's session ran a
// statement it waits for, in order: what the other clerk does "meanwhile"
// between two statements of this clerk's, placed by the program's own
// statements rather than by the machine's pace. The clerk is the first
// session to run a statement outside a step. Everything goes on to the
// watch installed before. A server tells each statement with its values;
// a file (through the balance watch's hook on it) each statement once it
// has run, without its values.
class StatementRuns : public ChainedWatch
{
public:
    // Answers true for the statement of this clerk's after which the next
    // step runs.
    using After = std::function<bool(const QString &sql, const QList<Value> &values)>;
    using Steps = std::deque<std::pair<After, std::function<void()>>>;

    explicit StatementRuns(Steps steps) : m_steps(std::move(steps)) {}

    // Statements whose text begins with, or holds, `text` (letter case aside).
    static After startingWith(const QString &text)
    {
        return [text](const QString &sql, const QList<Value> &) { return sql.startsWith(text, Qt::CaseInsensitive); };
    }
    static After holding(const QString &text)
    {
        return [text](const QString &sql, const QList<Value> &) { return sql.contains(text, Qt::CaseInsensitive); };
    }
    // The steps `meanwhile`, each right after a statement `each` answers
    // (one at each such statement) and followed by `after`, then a last
    // step of nothing waiting for a statement `then` answers: left() tells
    // whether the clerk ran it after them.
    static Steps between(const After &each, const std::vector<std::function<void()>> &meanwhile,
                         const std::function<void()> &after, const After &then)
    {
        Steps steps;
        for (const std::function<void()> &step : meanwhile)
            steps.emplace_back(each, [step, after] {
                step();
                after();
            });
        steps.emplace_back(then, [] {});
        return steps;
    }

    // Steps not run yet (the clerk never ran the statements they wait for).
    std::size_t left() const { return m_steps.size(); }

    void ran(const void *session, db::Engine engine, const QString &sql, const QList<Value> &values, bool succeeded,
             std::int64_t rowsChanged) override
    {
        ChainedWatch::ran(session, engine, sql, values, succeeded, rowsChanged);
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

private:
    std::deque<std::pair<After, std::function<void()>>> m_steps;
    const void *m_clerk = nullptr;
    bool m_running = false;
};

}  // namespace tiz::test
