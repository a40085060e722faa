#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/statements/connectionhandle.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/engine.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tiz::db {

class Dialect;
class Driver;
class MetadataCache;

// One connection to a database file or a server database. Several may be
// open at once (an import's source, the server's maintenance database).
// Every failure fills errors() with the engine's own number and message;
// the list holds the errors of the latest failure until clearErrors().
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens from a connection string (see ConnectionParameters). A failed
    // open leaves the connection closed with the reason in errors().
    bool open(const QString &connectionString);
    bool open(const ConnectionParameters &parameters);
    void close();
    bool isOpen() const;
    // A handle to the current session: it goes stale when this connection is
    // closed, opened again, or destroyed.
    ConnectionHandle handle() const;

    Engine engine() const;
    const Dialect &dialect() const;
    const ConnectionParameters &parameters() const;
    // The string this connection was opened with (built from the
    // parameters when it was opened from them).
    QString connectionString() const;

    // Runs one statement with '?' marks for `values`. Without values the
    // text may hold several statements separated by ';'.
    bool execute(const QString &sql, const QList<Value> &values = {});
    // Rows changed by the latest execute().
    std::int64_t rowsAffected() const;
    // A server's COPY … FROM STDIN (`sql`, no values) fed with the pieces
    // `next` gives until it gives an empty one; when `next` answers false
    // the copy is abandoned with its problem as the error, and the rows it
    // sent are not stored. False on any failure (errors() says why); a
    // database file has no such statement. rowsAffected() then gives the
    // rows the server read and stored.
    bool copyIn(const QString &sql, const std::function<bool(QByteArray *piece, QString *problem)> &next);
    // The first column of the first row; Empty when there is no row or the
    // statement failed (see errors()).
    Value scalar(const QString &sql, const QList<Value> &values = {});
    // A statement; invalid after a failure (the server reports errors in the
    // text only when it runs). Once: it is not kept prepared on the server.
    enum class StatementUse { Repeated, Once };
    Statement prepare(const QString &sql, StatementUse use = StatementUse::Repeated);

    // Transactions nest: an inner one is a savepoint of the outer one.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    int transactionDepth() const;
    // What was written inside a transaction is saved only when the outermost
    // one commits. `undo` runs when the database takes the work back: a
    // rollback of the level it was registered at or of an outer one, a
    // commit that fails, closing the connection. It is dropped when the
    // outermost transaction commits. Outside a transaction it is not kept.
    // Undos run newest first.
    void onRollback(std::function<void()> undo);

    const ProviderErrors &errors() const;
    void clearErrors();
    // Records a failure of the caller's own (e.g. a write conflict).
    void setError(std::int64_t number, const QString &description);

    // Base tables and views of the database, in the catalogue's spelling.
    QStringList tableNames();
    QStringList viewNames();
    bool hasTable(const QString &name);

    // Runs the steps in order, stopping at the first failure (see
    // errors()): on a server in one round trip, on a file one by one. On a
    // server the rows of a query among them wait for the caller's next run
    // of it, as a result read ahead does.
    bool executeBatch(std::vector<BatchStep> &steps);
    // Queries the caller is about to run (same text, same values), read
    // from a server together in one round trip outside a transaction; each
    // result is used once, and none after a write or a few seconds. Reads
    // whose results are still held are not sent again; an empty list drops
    // what is left. Nothing on a file.
    void readAhead(const std::vector<BatchStep> &reads);
    // One query read ahead that the caller will not run after all: its
    // result is dropped (the others stay), so a later run of the same query
    // asks the server again.
    void forgetRead(const BatchStep &read);
    // `reader` has rows to come from a query of this session it has not run
    // yet: it runs the query and reads them before any statement of the
    // session that may change something runs.
    void holdQueryToRunFor(std::weak_ptr<PendingRead> reader);
    // The rows of a list after its first page are read on in the
    // background. On a server, outside a transaction, they are read in a
    // session of their own (opened when first needed): no write, commit or
    // rollback of this session waits for them or takes them along, and they
    // show what this session has committed. A list whose query gives its
    // first page as well reads on from a held cursor of this session, which
    // no write waits for either; so does a list whose session apart the
    // server refuses or loses (the rows read by then are kept). Elsewhere (a file, inside a transaction)
    // they are read in this session, to their end before its next statement
    // that may change something.
    bool readsListsApart() const;
    // Counts the server sessions the connection has had: one that broke and
    // was opened again by a step is a new one, without the cursors of the
    // old. Always 0 on a file.
    int serverSession() const;
    // A call, safe from any thread, that ends the statement this connection
    // runs at that moment (the statement then fails); nothing when the
    // connection is not open. Taken before the statement starts.
    std::function<void()> interrupter();
    // A query (marked to be read in chunks, as a list's rows are) prepared
    // in the session readsListsApart() names now; its failures are told
    // on this connection as well.
    Statement prepareListRead(const QString &sql);
    // Queries the caller runs right after its next write outside a
    // transaction or its next commit: on a server they are read in the same
    // round trip as that statement, once it succeeded, and used as results
    // read ahead. A rollback or an empty list drops them.
    void readAfterNextWrite(std::vector<BatchStep> reads);
    // Records the queries run from now (on a server), for a later
    // readAhead() of the same step; taking them ends the recording.
    void recordReads();
    std::vector<BatchStep> takeRecordedReads();
    // While one lives, the server's answers are awaited as long as they
    // take (a report, a long list): the answer limit of ConnectionLimits is
    // for the interactive steps.
    class UnlimitedWait
    {
    public:
        explicit UnlimitedWait(Connection &connection);
        ~UnlimitedWait();
        UnlimitedWait(const UnlimitedWait &) = delete;
        UnlimitedWait &operator=(const UnlimitedWait &) = delete;

    private:
        Connection &m_connection;
    };
    // After a failure whose outcome is unknown (a COMMIT sent, no answer;
    // see FailureMessages::outcomeUnknown): the server's id of the session
    // that sent it, to ask whether that session is gone. 0 otherwise.
    std::int64_t unansweredSession() const;
    // Round trips to the server in this session, the rows its lists read
    // apart included (0 on a file).
    std::int64_t roundTrips() const;
    // Table metadata learnt in this session.
    MetadataCache &metadata();

private:
    Statement prepareOnce(const QString &sql);
    std::shared_ptr<Driver> listReader();
    bool refusedText(const QString &sql);
    void noteSchemaChange(const QString &sql);
    void undoFromLevel(int level);
    void applyAnswerLimit();
    QStringList namesOfKind(bool views);

    struct State;
    std::unique_ptr<State> d;
};

}  // namespace tiz::db
