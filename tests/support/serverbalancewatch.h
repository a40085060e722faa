#pragma once

#include "platform/db/statementwatch.h"

#include <QString>
#include <map>
#include <mutex>
#include <vector>

namespace tiz::test {

// The watch of balance writers on a server, where no hook of the
// database's own tells the test program what changed: it reads every
// statement the program's connections send (the statement layer tells it
// each with its values, and each transaction level). A statement that gives
// a document's total, kind, status or balance, or writes a payment
// application, marks that document; the keeper's statement for it clears
// the mark; a mark left when the transaction commits, or after a single
// statement outside one, fails the test that ran it.
//
// It reads what the text says, not what the rows held: a document is named
// by the key the statement's WHERE or values give; where the text does not
// tell it, by its table, which any run of the keeper for that table clears.
// A write that changed no row is no change; a document whose committed kind
// keeps no balance (a work order, a transfer, a stock adjustment) is let
// be, read in a session of the watch's own straight to the server. What the
// text cannot tell is left to the file's watch, which sees the rows: a
// value assigned that equals the old one counts as a change here, and
// applications deleted by their payment's number are not followed to the
// documents they paid.
class ServerBalanceWatch : public db::StatementWatch
{
public:
    void ran(const void *session, db::Engine engine, const QString &sql, const QList<Value> &values,
             bool succeeded, std::int64_t rowsChanged) override;
    void begun(const void *session, db::Engine engine, int depth) override;
    void committed(const void *session, db::Engine engine, int depth) override;
    void rolledBack(const void *session, db::Engine engine, int depth) override;
    void opened(const void *session, const db::ConnectionParameters &parameters) override;
    void closed(const void *session) override;

    // A document by its table and key; key empty: whichever the statement
    // wrote. `table` may be an application table: a document it names.
    struct Mark
    {
        QString table;
        QString key;
        bool operator<(const Mark &other) const
        {
            return table != other.table ? table < other.table : key < other.key;
        }
    };
    using Marks = std::map<Mark, QString>; // the statement that made it

private:
    struct Session
    {
        db::ConnectionParameters parameters;
        int depth = 0;
        Marks unkept;
        std::vector<Marks> savepoints; // the marks as each inner level began
    };

    static void read(const QString &sql, const QList<Value> &values, std::int64_t rowsChanged, Marks &unkept);
    static void report(Marks unkept, const db::ConnectionParameters &parameters);

    std::mutex m_mutex;
    std::map<const void *, Session> m_sessions;
};

}  // namespace tiz::test
