#pragma once

#include "platform/db/statements/statementwatch.h"

namespace tiz::test {

// A statement watch installed for a while over the one installed before
// (on a server, the balance watch), to which it passes on all it sees; put
// back when it goes.
class ChainedWatch : public db::StatementWatch
{
public:
    ChainedWatch() : m_before(StatementWatch::installed()) { install(this); }
    ~ChainedWatch() override { install(m_before); }
    ChainedWatch(const ChainedWatch &) = delete;
    ChainedWatch &operator=(const ChainedWatch &) = delete;

    void ran(const void *session, db::Engine engine, const QString &sql, const QList<Value> &values, bool succeeded,
             std::int64_t rowsChanged) override
    {
        if (m_before)
            m_before->ran(session, engine, sql, values, succeeded, rowsChanged);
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
    void waitedOnLock(db::Engine engine) override
    {
        if (m_before)
            m_before->waitedOnLock(engine);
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
};

}  // namespace tiz::test
