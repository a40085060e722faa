#pragma once

#include "platform/db/statements/statementwatch.h"
#include "support/serverviewtables.h"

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
// It reads what the text says, and where the text names no key, the rows:
// a document is named by the key the statement's WHERE or values give; a
// write that picks its rows otherwise (`WHERE Customer = ?`, `IN (SELECT
// …)`, an application's payment) is followed to the documents it changed
// by reading the rows it picked again in a session of the watch's own,
// which sees them as they were before the writer's transaction; the keeper
// must then store exactly those. A write through a view (a view of a view,
// a temporary view) or a table a rule rewrites is a write of the balance
// table under it (the server's catalog tells which). Where neither
// tells the documents (rows the transaction wrote earlier, a text that
// computes its marks, applications deleted by their payment outside a
// transaction, a MERGE), the mark names the table and no keeper's run clears
// it; only a new document whose key the server drew as it stored the row
// (the key is in the program's answer, not the text) is taken as stored
// by the keeper's next run for its table. A write that changed no row is
// no change; a document whose committed
// kind keeps no balance (a work order, a transfer, a stock adjustment) is
// let be. What the text cannot tell is left to the file's watch, which sees
// the rows: a value assigned that equals the old one counts as a change
// here.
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

    // A document by its table and key; key empty: the statement's text and
    // rows did not tell which. `table` may be an application table: a
    // document it names.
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
        bool viewsChanged = false; // a view or database made or dropped in the transaction
    };

    // What a statement that is not the keeper's does to the marks, in its
    // order: a mark with the statement that made it, or, with no statement,
    // a deleted document's mark taken away.
    using Steps = std::vector<std::pair<Mark, QString>>;

    Steps written(const QString &sql, const QList<Value> &values, std::int64_t rowsChanged,
                  const db::ConnectionParameters &parameters, bool inTransaction);
    static void report(Marks unkept, const db::ConnectionParameters &parameters);

    std::mutex m_mutex;
    std::map<const void *, Session> m_sessions;
    ServerViewTables m_views;
};

}  // namespace tiz::test
