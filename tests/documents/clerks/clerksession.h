#pragma once

#include "documents/clerks/chainedwatch.h"

#include <QLatin1String>

namespace tiz::test {

// What one clerk's session does while it is watched: the transactions it
// begins and takes back, and the rows it sends to one table (a server
// tells every statement; a file its transactions alone). The clerk is the
// first session that begins a transaction outside the other clerk's turns:
// a file's statements are told through a hook of their own, which names
// the session otherwise.
class ClerkSession : public ChainedWatch
{
public:
    // `rowsOf`: the table whose inserts are counted.
    explicit ClerkSession(const char *rowsOf)
        : m_insert(QStringLiteral("INSERT INTO %1 ").arg(QLatin1String(rowsOf)))
    {
    }

    void begun(const void *session, db::Engine engine, int depth) override
    {
        ChainedWatch::begun(session, engine, depth);
        if (depth == 1 && !othersTurn && !m_clerk)
            m_clerk = session;
        if (depth == 1 && mine(session))
            ++starts;
    }
    void rolledBack(const void *session, db::Engine engine, int depth) override
    {
        ChainedWatch::rolledBack(session, engine, depth);
        if (depth == 1 && mine(session))
            ++takenBack;
    }
    void ran(const void *session, db::Engine engine, const QString &sql, const QList<Value> &values, bool succeeded,
             std::int64_t rowsChanged) override
    {
        ChainedWatch::ran(session, engine, sql, values, succeeded, rowsChanged);
        if (mine(session) && sql.startsWith(m_insert))
            ++rowsSent;
    }

    // Set while the other clerk's steps run.
    bool othersTurn = false;
    int starts = 0;
    int takenBack = 0;
    int rowsSent = 0;

private:
    bool mine(const void *session)
    {
        return !othersTurn && session == m_clerk;
    }

    QString m_insert;
    const void *m_clerk = nullptr;
};

}  // namespace tiz::test
