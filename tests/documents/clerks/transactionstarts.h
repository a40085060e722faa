#pragma once

#include "documents/clerks/chainedwatch.h"

#include <deque>
#include <functional>
#include <utility>

namespace tiz::test {

// Another clerk's steps, each run at the moment this clerk's next
// transaction starts (a save's write transaction, before the server has
// seen anything of it), one step a start, in order: what the other clerk
// does "meanwhile", placed by the program's own steps rather than by the
// machine's pace. The clerk is the first session that starts a
// transaction outside a step; the steps' own transactions start nothing.
// Everything goes on to the watch installed before (on a server, the
// balance watch). On a file the write transaction holds the database as
// it starts, so a step that writes would wait on it: server tests only.
class TransactionStarts : public ChainedWatch
{
public:
    explicit TransactionStarts(std::deque<std::function<void()>> steps) : m_steps(std::move(steps)) {}

    // Steps not run yet (the clerk started fewer transactions).
    std::size_t left() const { return m_steps.size(); }

    void begun(const void *session, db::Engine engine, int depth) override
    {
        ChainedWatch::begun(session, engine, depth);
        if (depth != 1 || m_running || m_steps.empty())
            return;
        if (!m_clerk)
            m_clerk = session;
        if (session != m_clerk)
            return;
        const std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        m_running = true;
        step();
        m_running = false;
    }

private:
    std::deque<std::function<void()>> m_steps;
    const void *m_clerk = nullptr;
    bool m_running = false;
};

}  // namespace tiz::test
