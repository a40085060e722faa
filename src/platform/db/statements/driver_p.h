#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/connectionparameters.h"
#include "platform/db/engine.h"
#include "platform/db/statements/metadatacache.h"
#include "platform/db/providererror.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tiz::db {

class DriverStatement;

// One piece of the rows a COPY … FROM STDIN reads after another: false
// with *problem set to abandon the copy; an empty piece ends it.
using CopySource = std::function<bool(QByteArray *piece, QString *problem)>;

// Rows a rowset has still to read from its query's statement. They are read
// to the end before any statement of the session that may change something
// (a write, a transaction, a script) runs, so the rowset holds the rows as
// the database held them when its query ran. A server's driver holds each
// result whole once it ran, so nothing waits there.
class PendingRead
{
public:
    virtual void readToEnd() = 0;

protected:
    ~PendingRead() = default;
};

// One engine's connection handle. Every failure replaces the error list with
// the engine's own number and message.
class Driver
{
public:
    virtual ~Driver() = default;

    virtual Engine engine() const = 0;
    virtual bool open(const ConnectionParameters &parameters) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Null after a failure.
    virtual std::unique_ptr<DriverStatement> prepare(const QString &sql, bool reusable) = 0;
    // Runs text that may hold several statements and no parameters.
    // *rowsAffected: the rows changed by the last statement that changes rows.
    virtual bool executeScript(const QString &sql, std::int64_t *rowsAffected = nullptr) = 0;
    // Runs a COPY … FROM STDIN and sends it what `next` gives (see
    // Connection::copyIn); *rowsCopied: the rows the server stored. Only a
    // server copies.
    virtual bool copyIn(const QString &sql, const CopySource &next, std::int64_t *rowsCopied);

    // The transaction state the connection keeps: a statement that fails
    // while a transaction is open fails the transaction. Both engines then
    // refuse every statement until it is rolled back (the server does so on
    // its own), and its commit rolls back.
    void setTransactionDepth(int depth)
    {
        m_transactionDepth = depth;
        if (depth == 0)
            m_transactionFailed = false;
    }
    void markTransactionFailed()
    {
        if (m_transactionDepth > 0)
            m_transactionFailed = true;
    }
    void clearTransactionFailure() { m_transactionFailed = false; }
    int transactionDepth() const { return m_transactionDepth; }
    virtual bool transactionFailed() const { return m_transactionFailed; }
    // Whether the engine still holds the transaction the connection began
    // (SQLite ends the whole transaction on some failures, a full disk).
    virtual bool engineInTransaction() const = 0;
    // Runs the steps in order and stops at the first failure (false, reason
    // in errors()). One by one here; a server driver sends them together.
    virtual bool runBatch(std::vector<BatchStep> &steps);
    // Reads the statement's rows to their end, keeping a write's RETURNING
    // rows in the step.
    static void keepReturnedRows(DriverStatement &statement, BatchStep &step);
    // Queries the caller is about to run, sent ahead together where that
    // saves round trips; their results wait for the same text and values.
    virtual void readAhead(const std::vector<BatchStep> &) {}
    // A query read ahead that the caller will not run after all: its result
    // is dropped, so a later run of it asks the server again.
    virtual void forgetRead(const BatchStep &) {}
    // Queries the caller runs after its next write outside a transaction or
    // its next commit, read in the same exchange where that saves a round trip.
    virtual void readAfterNextWrite(std::vector<BatchStep>) {}
    // True when the engine takes a transaction's BEGIN along with its first
    // statement (one round trip less); false: the caller sends it now.
    virtual bool deferBegin() { return false; }
    // The same for a savepoint's start or release inside a transaction
    // (`sql`: "SAVEPOINT name" or "RELEASE SAVEPOINT name"): true when it
    // travels with the next statement.
    virtual bool deferSavepoint(const QString &) { return false; }
    // A savepoint (`sql` as it was deferred) still waiting to be sent is
    // dropped: nothing ran after it, so nothing is to be rolled back to it.
    virtual bool dropPendingSavepoint(const QString &) { return false; }
    // The schema may have changed: names learnt from it are read again.
    virtual void forgetSchemaNames() {}
    // A table's columns and key generator as the session already knows them
    // from its other metadata; nullopt when it would take a round trip.
    virtual std::optional<TableMetadata> knownTable(const QString &, const QString &) { return std::nullopt; }
    // Queries run while recording, to be read ahead another time.
    virtual void recordReads(bool) {}
    virtual std::vector<BatchStep> recordedReads() { return {}; }
    // `reader` has rows left to read from a statement of this session, or
    // from a query it has still to run.
    enum class PendingKind { RowsOfStatement, QueryNotRun };
    void holdPendingRead(std::weak_ptr<PendingRead> reader, PendingKind kind = PendingKind::RowsOfStatement);
    // Results are held whole by the statement that ran them.
    virtual bool holdsWholeResults() const { return false; }
    // Counts the sessions of a server connection (Connection::serverSession).
    virtual int session() const { return 0; }
    // A call, safe from any thread, that ends the statement the session
    // runs at that moment (an interrupt of SQLite, a cancel request to the
    // server); nothing when none can be made.
    virtual std::function<void()> interrupter() { return {}; }
    // Every pending read is read to its end (before another statement runs):
    // those of open statements always, the queries not run yet only before
    // a statement that may change something (a read leaves them to come).
    enum class PendingScope { OpenStatements, All };
    void finishPendingReads(PendingScope scope = PendingScope::All)
    {
        if (!m_pendingReads.empty())
            finishEachPendingRead(m_pendingReads);
        if (scope == PendingScope::All && !m_queriesNotRun.empty())
            finishEachPendingRead(m_queriesNotRun);
    }
    // Whether an exchange waits for the server's answer at most the limit
    // (ConnectionLimits) or as long as it takes (a report, a long list).
    virtual void setAnswerLimited(bool) {}
    // Whether an exchange may wait on a lock another session holds: its
    // answer is then awaited the lock-wait limit longer.
    // The server's id of the session whose COMMIT got no answer (see
    // FailureMessages::outcomeUnknown); 0 when none.
    virtual std::int64_t unansweredSession() const { return 0; }
    // Exchanges with the server so far (0 for a file).
    std::int64_t roundTrips() const { return m_roundTrips; }

    const ProviderErrors &errors() const { return m_errors; }
    void clearErrors() { m_errors.clear(); }
    void setError(std::int64_t number, const QString &description)
    {
        m_errors = {ProviderError{number, description}};
    }

protected:
    void countRoundTrip() { ++m_roundTrips; }
    void restoreErrors(const ProviderErrors &errors) { m_errors = errors; }

private:
    static void finishEachPendingRead(std::vector<std::weak_ptr<PendingRead>> &pending);

    ProviderErrors m_errors;
    std::vector<std::weak_ptr<PendingRead>> m_pendingReads;
    std::vector<std::weak_ptr<PendingRead>> m_queriesNotRun;
    int m_transactionDepth = 0;
    bool m_transactionFailed = false;
    std::int64_t m_roundTrips = 0;
};

}  // namespace tiz::db
