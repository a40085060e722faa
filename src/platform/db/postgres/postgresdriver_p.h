#pragma once

#include "platform/db/postgres/postgresleftsessions_p.h"
#include "platform/db/statements/answerwatch_p.h"
#include "platform/db/statements/driver_p.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>

struct pg_conn;
struct pg_result;

namespace tiz::db {

class PostgresStatement;

// A database on the server through libpq.
class PostgresDriver : public Driver
{
public:
    ~PostgresDriver() override;

    Engine engine() const override { return Engine::Postgres; }
    bool holdsWholeResults() const override { return true; }
    bool open(const ConnectionParameters &parameters) override;
    void close() override;
    bool isOpen() const override { return m_handle != nullptr; }
    std::unique_ptr<DriverStatement> prepare(const QString &sql, bool reusable) override;
    bool executeScript(const QString &sql, std::int64_t *rowsAffected = nullptr) override;
    bool copyIn(const QString &sql, const CopySource &next, std::int64_t *rowsCopied) override;
    bool transactionFailed() const override;
    bool engineInTransaction() const override;
    // In one pipeline: one round trip for all the steps.
    // The queries among the steps are kept for the caller's next run of
    // them, as results read ahead are.
    bool runBatch(std::vector<BatchStep> &steps) override;
    void readAhead(const std::vector<BatchStep> &reads) override;
    void forgetRead(const BatchStep &read) override;
    void readAfterNextWrite(std::vector<BatchStep> reads) override;
    bool deferBegin() override;
    bool deferSavepoint(const QString &sql) override;
    bool dropPendingSavepoint(const QString &sql) override;
    void forgetSchemaNames() override;
    std::optional<TableMetadata> knownTable(const QString &table, const QString &keyColumn) override;
    void recordReads(bool on) override;
    std::vector<BatchStep> recordedReads() override;
    // While recording: a query run, by its text with '?' marks.
    void recordRead(const QString &text, const QList<Value> &values);

    // The session's handle, once a query running in the background (see
    // runInBackground) has given its answer: every use of the session but
    // that query's own goes through here.
    pg_conn *handle()
    {
        settleBackground();
        return m_handle;
    }
    // The handle as it is, for the query running in the background.
    pg_conn *handleAsIs() const { return m_handle; }
    // `statement` was sent without waiting for its answer: the server works
    // on it while the program goes on. Whatever else needs the session first
    // takes that answer (PostgresStatement::settleDeclaration).
    void runInBackground(PostgresStatement *statement) { m_background = statement; }
    void endBackground(const PostgresStatement *statement)
    {
        if (m_background == statement)
            m_background = nullptr;
    }
    // Nothing else runs and no transaction is open: a query may be left to
    // run in the background.
    bool canRunInBackground() const { return m_background == nullptr && outsideTransaction(); }
    // True for a result that succeeded; otherwise records its error.
    bool checkResult(pg_result *result);
    QString nextStatementName();
    // The name of a table and of one of its columns by the ids a result
    // reports (for base-table metadata); empty when unknown.
    QString tableName(unsigned int oid);
    QString columnName(unsigned int tableOid, int columnNumber);

    void countExchange() { countRoundTrip(); }
    // The scope of an exchange an interactive step waits for: when the
    // server gives no answer within the limit, the connection is given up
    // (the step fails, saying the server does not answer). Nested scopes
    // count as the outer one; reads of lists and reports are not limited.
    class AnswerWait
    {
    public:
        explicit AnswerWait(PostgresDriver &driver);
        ~AnswerWait();
        AnswerWait(const AnswerWait &) = delete;
        AnswerWait &operator=(const AnswerWait &) = delete;

    private:
        PostgresDriver &m_driver;
    };
    void setAnswerLimited(bool limited) override { m_answerLimited = limited; }
    std::int64_t unansweredSession() const override { return m_unansweredSession; }
    // Outside a transaction, a connection found broken (the server restarted,
    // the network dropped) is opened again with the same settings. True when
    // the connection can be used.
    bool reopenIfBroken();
    // reopenIfBroken(), then whether the step may send: false once its one
    // try to open the connection again failed, so that nothing goes into
    // an attempt the server never answered, to wait for an answer again.
    bool mayRun();
    // Counts the sessions: statements prepared in an earlier one are
    // prepared again when they next run.
    int session() const override { return m_session; }
    std::function<void()> interrupter() override;
    // Whether the latest failure broke the connection and it was opened
    // again at once: a statement that changes nothing may simply run again.
    bool reopenedAfterFailure() const { return m_reopenedAfterFailure; }
    // A statement prepared on the server that is no longer used; dropped
    // with others in one exchange outside a transaction.
    void deallocateLater(const QByteArray &name);
    // The result read ahead for this text and these values, taken once;
    // null when there is none.
    pg_result *takeReadAhead(const QByteArray &key);
    // Results read ahead go stale once a statement that may change rows
    // runs; a query keeps them (see StatementEffect).
    void forgetReadAhead();
    // Whether running `statement` unnamed takes others along: the BEGIN
    // it opens, or the reads waiting for a write outside a transaction.
    bool hasCompanions(const PostgresStatement &statement) const;
    // While one lives, a connection that breaks leaves the outcome of the
    // COMMIT sent in it unknown.
    class CommitInFlight
    {
    public:
        // A connection already broken sends nothing: its COMMIT is not out.
        explicit CommitInFlight(PostgresDriver &driver);
        ~CommitInFlight() { m_driver.m_commitInFlight = m_was; }
        CommitInFlight(const CommitInFlight &) = delete;
        CommitInFlight &operator=(const CommitInFlight &) = delete;

    private:
        PostgresDriver &m_driver;
        bool m_was;
    };
    // Runs `statement` unnamed with its companions in one exchange; its
    // result (the BEGIN's when that failed), owned by the caller.
    pg_result *runWithCompanions(PostgresStatement &statement);
    // A BEGIN or savepoint steps still to be sent, sent on their own (a
    // statement that cannot take them along). False when one failed.
    bool sendPendingBegin();

private:
    struct TableNames
    {
        QString table;
        QHash<int, QString> columns;
        QHash<QString, QString> sequences;  // folded column -> the sequence that fills it
        bool whole = false;                 // read with the whole schema, sequences too
    };
    const TableNames &namesOf(unsigned int oid);
    static QByteArray schemaNamesQuery();
    void takeSchemaNames(pg_result *result);
    void loadSchemaNames();
    void dropReadAhead();
    void keepReadAhead(const QByteArray &key, pg_result *result);
    bool holdsReadAhead(const QByteArray &key);
    void deallocatePending();
    bool outsideTransaction() const;
    bool commitWithReads(std::vector<BatchStep> reads);
    // A BEGIN or a savepoint step waits to go with the next statement.
    bool hasPendingStart() const { return m_beginPending || !m_pendingSavepoints.isEmpty(); }
    // The waiting BEGIN and savepoint steps, as statements of a pipeline or
    // as text to put before a script; none wait after.
    std::vector<std::unique_ptr<PostgresStatement>> takePendingStart();
    QByteArray takePendingStartText();
    std::unique_ptr<PostgresStatement> statementOf(const BatchStep &step);
    void watchBatch(const std::vector<BatchStep> &steps, bool ran) const;

    void takeConnectionLoss(const QString &engineText);
    void takeReopenFailure();
    void takeSilence();
    void takeUnknownOutcome();
    bool endLeftSessions();
    void settleBackground() const;

    pg_conn *m_handle = nullptr;
    mutable PostgresStatement *m_background = nullptr;  // see runInBackground()
    int m_session = 0;
    bool m_reopenedAfterFailure = false;
    int m_statementNumber = 0;
    QHash<unsigned int, TableNames> m_tableNames;
    bool m_schemaNamesLoaded = false;  // every table and view of the schema
    QList<QByteArray> m_toDeallocate;
    struct ReadAhead
    {
        pg_result *result = nullptr;
        qint64 readAt = 0;  // on m_clock, in ms
    };
    QHash<QByteArray, ReadAhead> m_readAhead;
    QElapsedTimer m_clock;
    std::vector<BatchStep> m_readsAfterWrite;
    bool m_beginPending = false;
    QList<QByteArray> m_pendingSavepoints;  // after the BEGIN, in order
    bool m_recording = false;
    std::vector<BatchStep> m_recorded;
    AnswerWatch m_answerWatch;
    int m_answerWaits = 0;          // open AnswerWait scopes
    bool m_answerLimited = true;
    bool m_commitInFlight = false;  // a COMMIT awaits its answer
    std::int64_t m_sessionPid = 0;  // the server's id of the session
    // The sessions this connection leaves on the server when it breaks.
    PostgresLeftSessions m_leftSessions;
    QString m_lostEngineText;       // the engine's words on the latest loss
    std::int64_t m_unansweredSession = 0;
    // Why the latest try to open the connection again failed, until the
    // step that tried is told (a refused password for good: see
    // takeReopenFailure).
    enum class ReopenFailure { None, Silent, Failed, Password };
    ReopenFailure m_reopenFailure = ReopenFailure::None;
    QString m_reopenText;   // the engine's words on it
    int m_reopenSeconds = 0;  // how long it waited
    bool m_silenceOwed = false;       // reads sent ahead got no answer; the next step says so
};

}  // namespace tiz::db
