#include "platform/db/postgres/postgresdriver_p.h"

#include "platform/db/statements/chunkedread_p.h"
#include "platform/db/columncatalogue.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/failuremessages.h"
#include "platform/db/statements/placeholderrewriter_p.h"
#include "platform/db/postgres/postgresconnect_p.h"
#include "platform/db/postgres/postgrespipeline_p.h"
#include "platform/db/postgres/postgresstatement_p.h"
#include "platform/db/statements/statementwatch.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <libpq-fe.h>
#include <utility>

namespace tiz::db {

namespace {

void ignoreNotice(void *, const char *) {}

// The SQLSTATE as a number where it is all digits ("23505"); 0 otherwise.
std::int64_t stateNumber(const char *state)
{
    if (!state)
        return 0;
    bool ok = false;
    const std::int64_t number = QByteArray(state).toLongLong(&ok);
    return ok ? number : 0;
}

// Another session held a lock past lock_timeout, or a deadlock was broken.
bool postgresLockWaitState(const char *state)
{
    return state && (qstrcmp(state, "55P03") == 0 || qstrcmp(state, "40P01") == 0);
}

// The session ended: connection failures (class 08) and the server's
// shutdown or restart.
bool postgresSessionEndState(const char *state)
{
    return state && (qstrncmp(state, "08", 2) == 0 || qstrcmp(state, "57P01") == 0
                     || qstrcmp(state, "57P02") == 0 || qstrcmp(state, "57P03") == 0);
}

}  // namespace

PostgresDriver::~PostgresDriver()
{
    close();
}

bool PostgresDriver::open(const ConnectionParameters &parameters)
{
    close();
    clearErrors();
    // Values travel as separate parameters: nothing typed can change the
    // meaning of the connection options.
    const QByteArray host = parameters.host.toUtf8();
    const QByteArray port = QByteArray::number(parameters.port);
    const QByteArray database = parameters.database.toUtf8();
    const QByteArray user = parameters.user.toUtf8();
    const QByteArray password = parameters.password.toUtf8();
    // Limits so that no clerk waits without end: a lock wait fails after a
    // while, a session idle inside its transaction is ended by the server,
    // and keepalives find a peer that went away without a word.
    // The server's just-in-time compiler is off: it spends 100-200 ms on
    // each statement the planner costs above its threshold, which only the
    // reads over a whole large company reach, so those alone would grow
    // faster than the data they read.
    const ConnectionLimits limits = ConnectionLimits::current();
    // The search path is the session's own: a setting stored with the
    // database or the role (one a restored backup could bring) would put
    // another schema's operators and functions before the server's.
    QByteArray options = "-c search_path=public -c DateStyle=ISO,YMD -c extra_float_digits=1 -c jit=off -c lock_timeout="
                         + QByteArray::number(limits.serverLockWaitMilliseconds())
                         + " -c idle_in_transaction_session_timeout="
                         + QByteArray::number(std::int64_t(limits.idleInTransactionSeconds) * 1000);
    if (parameters.readOnly)
        options += " -c default_transaction_read_only=on";
    // Opening waits no longer than a step waits for an answer (see
    // PostgresConnect), for every address of the host together.
    const char *keys[] = {"host", "port", "dbname", "user", "password", "client_encoding",
                          "application_name", "options", "keepalives",
                          "keepalives_idle", "keepalives_interval", "keepalives_count", nullptr};
    const char *values[] = {host.constData(), port.constData(), database.constData(),
                            user.constData(), password.constData(), "UTF8",
                            m_leftSessions.applicationName().constData(), options.constData(),
                            "1", "30", "10", "3", nullptr};
    PGconn *handle = PQconnectStartParams(keys, values, 0);
    const std::chrono::seconds wait = PostgresConnect::wait();
    const PostgresConnect::Outcome outcome = PostgresConnect::finish(handle, false, wait);
    if (outcome != PostgresConnect::Outcome::Connected) {
        // SQLSTATE 08001: could not connect
        setError(8001, outcome == PostgresConnect::Outcome::Silent
                           ? FailureMessages::serverSilent(int(wait.count()), false)
                           : PostgresConnect::engineText(handle));
        PQfinish(handle);
        return false;
    }
    PQsetNoticeProcessor(handle, ignoreNotice, nullptr);
    m_handle = handle;
    m_reopenFailure = ReopenFailure::None;
    m_sessionPid = PQbackendPID(handle);
    m_unansweredSession = 0;
    ++m_session;
    return true;
}

PostgresDriver::AnswerWait::AnswerWait(PostgresDriver &driver) : m_driver(driver)
{
    if (m_driver.m_answerWaits++ > 0)
        return;
    const ConnectionLimits limits = ConnectionLimits::current();
    const int socket = m_driver.m_handle ? PQsocket(m_driver.m_handle) : -1;
    if (limits.answerWaitSeconds <= 0 || !m_driver.m_answerLimited || socket < 0)
        return;
    // A lock another session holds is given up by the server well within
    // the limit (ConnectionLimits::serverLockWaitMilliseconds): one wait of
    // the limit, whatever the statement, means the server is silent.
    m_driver.m_answerWatch.arm(socket, std::chrono::seconds(limits.answerWaitSeconds));
}

PostgresDriver::AnswerWait::~AnswerWait()
{
    if (--m_driver.m_answerWaits == 0)
        m_driver.m_answerWatch.disarm();
}

PostgresDriver::CommitInFlight::CommitInFlight(PostgresDriver &driver)
    : m_driver(driver), m_was(driver.m_commitInFlight)
{
    if (driver.m_handle && PQstatus(driver.m_handle) == CONNECTION_OK)
        driver.m_commitInFlight = true;
}

bool PostgresDriver::reopenIfBroken()
{
    settleBackground();
    if (!m_handle)
        return false;
    if (PQstatus(m_handle) == CONNECTION_OK)
        return true;
    // Reads sent ahead found the server silent: the step they were sent for
    // is told so now, without first waiting on a reopen as long again.
    if (m_silenceOwed)
        return false;
    // One try a step: a second would keep the clerk waiting as long again.
    // A refused password is not offered again at all.
    if (m_reopenFailure != ReopenFailure::None)
        return false;
    // Inside a transaction the work so far is gone: the caller must see the
    // failure and roll back first. A transaction whose BEGIN has not gone
    // out yet has sent nothing, so it may start on the new session.
    if (transactionDepth() > 0 && !m_beginPending)
        return false;
    dropReadAhead();
    m_toDeallocate.clear();  // they ended with the old session
    // The exchange watched is over, and its socket closes now: it must not
    // be shut down once its number belongs to another.
    m_answerWatch.disarm();
    const std::chrono::seconds wait = PostgresConnect::wait();
    using Outcome = PostgresConnect::Outcome;
    const Outcome outcome = PQresetStart(m_handle) == 1 ? PostgresConnect::finish(m_handle, true, wait)
                                                        : Outcome::Failed;
    if (outcome != Outcome::Connected) {
        m_reopenFailure = outcome == Outcome::Silent           ? ReopenFailure::Silent
                          : outcome == Outcome::PasswordRefused ? ReopenFailure::Password
                                                                : ReopenFailure::Failed;
        m_reopenText = outcome == Outcome::Silent ? QString() : PostgresConnect::engineText(m_handle);
        m_reopenSeconds = int(wait.count());
        return false;
    }
    m_answerWatch.forget();
    m_silenceOwed = false;
    m_sessionPid = PQbackendPID(m_handle);
    ++m_session;
    return endLeftSessions();
}

// The sessions the connection had may still stand on the server holding
// their unfinished work: they are ended in the new session's first
// exchange, so that the step which opened it again does not wait on what
// they hold. That exchange is the step's one try as well: a server silent
// again is told so. A server that refuses to end them (a role that may
// not) leaves the step to meet what they hold as before, told as held.
bool PostgresDriver::endLeftSessions()
{
    {
        const AnswerWait wait(*this);
        countRoundTrip();
        if (m_leftSessions.end(m_handle) || PQstatus(m_handle) == CONNECTION_OK)
            return true;
    }
    m_reopenFailure = m_answerWatch.ranOut() ? ReopenFailure::Silent : ReopenFailure::Failed;
    m_reopenText = m_reopenFailure == ReopenFailure::Silent ? QString() : PostgresConnect::engineText(m_handle);
    m_reopenSeconds = ConnectionLimits::current().answerWaitSeconds;
    return false;
}

bool PostgresDriver::mayRun()
{
    reopenIfBroken();
    return m_reopenFailure == ReopenFailure::None || !m_handle || PQstatus(m_handle) == CONNECTION_OK;
}

void PostgresDriver::takeConnectionLoss(const QString &engineText)
{
    using Reopening = FailureMessages::Reopening;
    m_lostEngineText = engineText;
    if (m_commitInFlight) {
        takeUnknownOutcome();
        return;
    }
    // Inside a transaction the caller rolls back first; its next step opens
    // the connection again.
    if (transactionDepth() > 0) {
        m_reopenedAfterFailure = false;
        setError(8006, FailureMessages::connectionLost(engineText, Reopening::Later));
        return;
    }
    m_reopenedAfterFailure = reopenIfBroken();
    if (m_reopenedAfterFailure) {
        setError(8006, FailureMessages::connectionLost(engineText, Reopening::Done));
        return;
    }
    // Why the connection could not be opened again says more than how it
    // ended.
    if (m_reopenFailure != ReopenFailure::None) {
        takeReopenFailure();
        return;
    }
    setError(8006, FailureMessages::connectionLost(engineText, Reopening::Failed));
}

// The step's try to open the connection again failed: the step says why.
// A refused password stays refused without asking the server again.
void PostgresDriver::takeReopenFailure()
{
    m_reopenedAfterFailure = false;
    m_silenceOwed = false;
    switch (m_reopenFailure) {
    case ReopenFailure::Silent:
        setError(8006, FailureMessages::serverSilent(m_reopenSeconds, transactionDepth() > 0));
        break;
    case ReopenFailure::Password:
        setError(8006, FailureMessages::passwordRefused(m_reopenText));
        return;
    case ReopenFailure::Failed:
    case ReopenFailure::None:
        setError(8006, FailureMessages::connectionLost(m_reopenText, FailureMessages::Reopening::Failed));
        break;
    }
    m_reopenFailure = ReopenFailure::None;
}

// The server did not answer within the limit and the connection was given
// up. It is not opened again now: on a server that does not answer that
// would keep the clerk waiting once more; the next step opens it.
void PostgresDriver::takeSilence()
{
    m_silenceOwed = false;
    m_reopenedAfterFailure = false;
    m_lostEngineText.clear();
    const int seconds = ConnectionLimits::current().answerWaitSeconds;
    if (m_commitInFlight) {
        takeUnknownOutcome();
        setError(FailureMessages::kOutcomeUnknown, FailureMessages::outcomeUnknownAfterSilence(seconds));
        return;
    }
    setError(8006, FailureMessages::serverSilent(seconds, transactionDepth() > 0));
}

// The COMMIT went out and its answer never came: the work may be stored or
// not. The session's id lets the caller ask, once the server answers again,
// whether that session is gone (and with it any chance of a late commit).
void PostgresDriver::takeUnknownOutcome()
{
    m_reopenedAfterFailure = false;
    m_unansweredSession = m_sessionPid;
    setError(FailureMessages::kOutcomeUnknown, FailureMessages::outcomeUnknown(m_lostEngineText));
}

void PostgresDriver::settleBackground() const
{
    if (PostgresStatement *statement = m_background)
        statement->settleDeclaration();
}

void PostgresDriver::close()
{
    // A query still running in the background is of no use to anyone now.
    if (PostgresStatement *statement = m_background)
        statement->abandonDeclaration();
    dropReadAhead();
    m_readsAfterWrite.clear();
    m_beginPending = false;
    m_pendingSavepoints.clear();
    m_schemaNamesLoaded = false;
    m_toDeallocate.clear();  // they end with the session
    m_answerWatch.disarm();
    m_silenceOwed = false;
    m_reopenFailure = ReopenFailure::None;
    if (m_handle) {
        PQfinish(m_handle);
        m_handle = nullptr;
    }
    m_tableNames.clear();
}

bool PostgresDriver::checkResult(PGresult *result)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return true;
    m_reopenedAfterFailure = false;
    if (!m_handle) {
        setError(8003, QStringLiteral("The connection is closed."));
        return false;
    }
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // The step found the connection broken and could not open it again.
    if (PQstatus(m_handle) != CONNECTION_OK && m_reopenFailure != ReopenFailure::None) {
        takeReopenFailure();
        return false;
    }
    if (PQstatus(m_handle) != CONNECTION_OK && (m_answerWatch.ranOut() || m_silenceOwed)) {
        takeSilence();
        return false;
    }
    if (PQstatus(m_handle) != CONNECTION_OK || postgresSessionEndState(state)) {
        QString text = result ? QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)) : QString();
        if (text.isEmpty())
            text = QString::fromUtf8(PQerrorMessage(m_handle)).trimmed();
        takeConnectionLoss(text);
        return false;
    }
    if (!result) {
        setError(8006, FailureMessages::oneLine(QString::fromUtf8(PQerrorMessage(m_handle))));
        return false;
    }
    QString message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (message.isEmpty())
        message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    const char *detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
    if (detail && *detail)
        message += QLatin1Char(' ') + QString::fromUtf8(detail);
    if (postgresLockWaitState(state))
        setError(stateNumber(state), FailureMessages::serverDataInUse(message));
    else
        setError(stateNumber(state), message);
    return false;
}

bool PostgresDriver::transactionFailed() const
{
    settleBackground();
    return m_handle && PQtransactionStatus(m_handle) == PQTRANS_INERROR;
}

bool PostgresDriver::engineInTransaction() const
{
    settleBackground();
    if (!m_handle)
        return false;
    if (m_beginPending)
        return true;
    const PGTransactionStatusType status = PQtransactionStatus(m_handle);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

QString PostgresDriver::nextStatementName()
{
    return QStringLiteral("tiz_%1").arg(++m_statementNumber);
}

std::unique_ptr<DriverStatement> PostgresDriver::prepare(const QString &sql, bool reusable)
{
    if (!m_handle) {
        setError(8003, QStringLiteral("The connection is closed."));
        return nullptr;
    }
    QString text = sql;
    const bool chunked = ChunkedRead::takeMark(text);
    int count = 0;
    const QString numbered = PlaceholderRewriter::toNumbered(text, &count);
    auto statement = std::make_unique<PostgresStatement>(*this, numbered, count, reusable);
    // A query is recorded for reading ahead, whatever its first word.
    if (statement->isQuery())
        statement->setText(text);
    if (chunked)
        statement->fetchInChunks(ChunkedRead::kRows);
    return statement;
}

bool PostgresDriver::executeScript(const QString &sql, std::int64_t *rowsAffected)
{
    if (!m_handle) {
        setError(8003, QStringLiteral("The connection is closed."));
        return false;
    }
    const QString statement = sql.trimmed();
    const bool commit = statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
    const bool rollback = statement.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0;
    // The end of a transaction that sent nothing sends nothing either: a
    // broken session is not opened again for it (the step whose statement
    // found the server silent has had its one try, and would wait as long
    // again).
    if (m_beginPending && (commit || rollback))
        settleBackground();
    else if (!mayRun())
        return checkResult(nullptr);
    if (rowsAffected)
        *rowsAffected = 0;
    if (rollback) {
        m_readsAfterWrite.clear();
        m_pendingSavepoints.clear();  // the rollback ends them unsent
    }
    QByteArray text = sql.toUtf8();
    if (m_beginPending && (commit || rollback)) {
        // A transaction that sent nothing has nothing to end.
        m_beginPending = false;
        m_pendingSavepoints.clear();
        if (commit && !m_readsAfterWrite.empty())
            readAhead(std::exchange(m_readsAfterWrite, {}));
        return true;
    }
    if (commit && !m_readsAfterWrite.empty())
        return commitWithReads(std::exchange(m_readsAfterWrite, {}));
    // The waiting BEGIN and savepoint steps go in the same exchange.
    text.prepend(takePendingStartText());
    dropReadAhead();
    deallocatePending();
    const AnswerWait wait(*this);
    std::optional<CommitInFlight> inFlight;
    if (commit)
        inFlight.emplace(*this);
    countRoundTrip();
    PGresult *result = PQexec(m_handle, text.constData());
    bool ok = checkResult(result);
    // A transaction's start changes nothing: after a lost connection that
    // was opened again at once it simply runs again.
    if (!ok && reopenedAfterFailure() && sql.trimmed().compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0) {
        PQclear(result);
        countRoundTrip();
        result = PQexec(m_handle, sql.toUtf8().constData());
        ok = checkResult(result);
    }
    // COMMIT of a transaction in which a statement failed rolls it back
    // without an error; nothing was stored, so it is no success.
    if (ok && commit && qstrcmp(PQcmdStatus(result), "ROLLBACK") == 0) {
        setError(40000, QStringLiteral("The transaction was rolled back because a statement in it failed."));
        ok = false;
    }
    std::int64_t changed = 0;
    if (ok) {
        const char *tuples = PQcmdTuples(result);
        changed = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    }
    if (rowsAffected)
        *rowsAffected = changed;
    PQclear(result);
    if (StatementWatch *watch = StatementWatch::installed())
        watch->ran(static_cast<const Driver *>(this), Engine::Postgres, sql, {}, ok, changed);
    return ok;
}

bool PostgresDriver::copyIn(const QString &sql, const CopySource &next, std::int64_t *rowsCopied)
{
    *rowsCopied = 0;
    if (!m_handle) {
        setError(8003, QStringLiteral("The connection is closed."));
        return false;
    }
    if (!sendPendingBegin())
        return false;
    dropReadAhead();
    deallocatePending();
    countRoundTrip();
    PGresult *result = PQexec(m_handle, sql.toUtf8().constData());
    if (!result || PQresultStatus(result) != PGRES_COPY_IN) {
        const bool ok = checkResult(result);
        PQclear(result);
        if (ok)
            setError(0, QStringLiteral("The statement is no COPY … FROM STDIN."));
        markTransactionFailed();
        return false;
    }
    PQclear(result);
    // The rows go out as they come; the server answers once, at the end.
    QString problem;
    bool sent = true;
    for (;;) {
        QByteArray piece;
        if (!next(&piece, &problem)) {
            // A source that gives up is never a finished copy, said or not.
            if (problem.isEmpty())
                problem = QStringLiteral("The rows to copy could not be read whole.");
            break;
        }
        if (piece.isEmpty())
            break;
        if (PQputCopyData(m_handle, piece.constData(), int(piece.size())) != 1) {
            sent = false;
            break;
        }
    }
    const QByteArray reason = problem.toUtf8();
    PQputCopyEnd(m_handle, problem.isEmpty() && sent ? nullptr : (reason.isEmpty() ? "the copy was cut short" : reason.constData()));
    bool ok = true;
    while (PGresult *answer = PQgetResult(m_handle)) {
        if (ok && !checkResult(answer))
            ok = false;
        // "COPY n": the rows the server read and stored.
        if (ok && PQresultStatus(answer) == PGRES_COMMAND_OK) {
            const char *tuples = PQcmdTuples(answer);
            *rowsCopied = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
        }
        PQclear(answer);
    }
    if (!ok || !problem.isEmpty() || !sent) {
        if (ok)
            setError(0, problem.isEmpty() ? FailureMessages::oneLine(QString::fromUtf8(PQerrorMessage(m_handle))) : problem);
        else if (!problem.isEmpty())
            setError(0, problem);
        markTransactionFailed();
        return false;
    }
    return true;
}

// Every table and view of the schema with its columns: one exchange for
// what a session would otherwise learn one table at a time.
QByteArray PostgresDriver::schemaNamesQuery()
{
    return "SELECT c.oid, c.relname, a.attnum, a.attname,"
           " CASE WHEN c.relkind IN ('r', 'p') AND (a.atthasdef OR a.attidentity <> '') THEN"
           " pg_get_serial_sequence(quote_ident(n.nspname) || '.' || quote_ident(c.relname), a.attname) END"
           " FROM pg_class c"
           " JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid"
           " WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'm', 'p') AND a.attnum > 0"
           " AND NOT a.attisdropped";
}

void PostgresDriver::takeSchemaNames(PGresult *result)
{
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        return;
    for (int row = 0; row < PQntuples(result); ++row) {
        TableNames &names = m_tableNames[QByteArray(PQgetvalue(result, row, 0)).toUInt()];
        if (names.table.isEmpty())
            names.table = ColumnCatalogue::canonical(QString::fromUtf8(PQgetvalue(result, row, 1)));
        names.whole = true;
        const QString column = ColumnCatalogue::canonical(QString::fromUtf8(PQgetvalue(result, row, 3)));
        names.columns.insert(QByteArray(PQgetvalue(result, row, 2)).toInt(), column);
        if (!PQgetisnull(result, row, 4))
            names.sequences.insert(column.toLower(), QString::fromUtf8(PQgetvalue(result, row, 4)));
    }
    m_schemaNamesLoaded = true;
}

void PostgresDriver::loadSchemaNames()
{
    if (!m_handle || m_schemaNamesLoaded)
        return;
    settleBackground();
    const AnswerWait wait(*this);
    countRoundTrip();
    PGresult *result = PQexecParams(m_handle, schemaNamesQuery().constData(), 0, nullptr, nullptr, nullptr,
                                    nullptr, 0);
    takeSchemaNames(result);
    PQclear(result);
    // Failed or not, it is not asked again before the schema changes.
    m_schemaNamesLoaded = true;
}

std::optional<TableMetadata> PostgresDriver::knownTable(const QString &table, const QString &keyColumn)
{
    if (!m_schemaNamesLoaded)
        return std::nullopt;
    for (const TableNames &names : std::as_const(m_tableNames)) {
        if (!names.whole || names.table.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        TableMetadata metadata;
        for (const QString &column : names.columns)
            metadata.columns.insert(column.toLower(), column);
        metadata.keySequence = names.sequences.value(keyColumn.toLower());
        metadata.keyGenerated = !metadata.keySequence.isEmpty();
        return metadata;
    }
    return std::nullopt;
}

void PostgresDriver::forgetSchemaNames()
{
    m_tableNames.clear();
    m_schemaNamesLoaded = false;
}

const PostgresDriver::TableNames &PostgresDriver::namesOf(unsigned int oid)
{
    auto found = m_tableNames.find(oid);
    if (found != m_tableNames.end())
        return *found;
    if (!m_schemaNamesLoaded) {
        loadSchemaNames();
        found = m_tableNames.find(oid);
        if (found != m_tableNames.end())
            return *found;
    }
    // Outside the schema (the system catalogue) or created since.
    TableNames names;
    settleBackground();
    if (m_handle) {
        const QByteArray id = QByteArray::number(oid);
        const char *values[] = {id.constData()};
        const AnswerWait wait(*this);
        countRoundTrip();
        PGresult *result = PQexecParams(
            m_handle,
            "SELECT c.relname, a.attnum, a.attname FROM pg_class c "
            "JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.oid = $1::oid AND a.attnum > 0",
            1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            for (int row = 0; row < PQntuples(result); ++row) {
                names.table = ColumnCatalogue::canonical(QString::fromUtf8(PQgetvalue(result, row, 0)));
                names.columns.insert(QByteArray(PQgetvalue(result, row, 1)).toInt(),
                                     ColumnCatalogue::canonical(QString::fromUtf8(PQgetvalue(result, row, 2))));
            }
        }
        PQclear(result);
    }
    return *m_tableNames.insert(oid, names);
}

QString PostgresDriver::tableName(unsigned int oid)
{
    return oid == 0 ? QString() : namesOf(oid).table;
}

QString PostgresDriver::columnName(unsigned int tableOid, int columnNumber)
{
    return tableOid == 0 ? QString() : namesOf(tableOid).columns.value(columnNumber);
}

void PostgresDriver::deallocateLater(const QByteArray &name)
{
    if (m_handle)
        m_toDeallocate.append(name);
}

// Outside a transaction only: a failure inside one would end it.
void PostgresDriver::deallocatePending()
{
    // Mostly they travel with the next read ahead; this is for a session
    // that reads nothing ahead.
    if (m_toDeallocate.size() < 256 || !outsideTransaction())
        return;
    QByteArray sql;
    for (const QByteArray &name : std::as_const(m_toDeallocate))
        sql += "DEALLOCATE " + name + ";";
    m_toDeallocate.clear();
    const AnswerWait wait(*this);
    countRoundTrip();
    PQclear(PQexec(m_handle, sql.constData()));
}

bool PostgresDriver::outsideTransaction() const
{
    settleBackground();
    return m_handle && !m_beginPending && PQtransactionStatus(m_handle) == PQTRANS_IDLE;
}

void PostgresDriver::dropReadAhead()
{
    for (const ReadAhead &held : std::as_const(m_readAhead))
        PQclear(held.result);
    m_readAhead.clear();
}

namespace {
// A step takes its results at once; older ones are not trusted.
constexpr qint64 kReadAheadLifeMs = 5000;
}  // namespace

void PostgresDriver::keepReadAhead(const QByteArray &key, PGresult *result)
{
    if (!m_clock.isValid())
        m_clock.start();
    auto found = m_readAhead.find(key);
    if (found != m_readAhead.end())
        PQclear(found->result);
    m_readAhead.insert(key, { result, m_clock.elapsed() });
}

bool PostgresDriver::holdsReadAhead(const QByteArray &key)
{
    auto found = m_readAhead.find(key);
    if (found == m_readAhead.end())
        return false;
    if (m_clock.elapsed() - found->readAt <= kReadAheadLifeMs)
        return true;
    PQclear(found->result);
    m_readAhead.erase(found);
    return false;
}

PGresult *PostgresDriver::takeReadAhead(const QByteArray &key)
{
    if (!holdsReadAhead(key))
        return nullptr;
    return m_readAhead.take(key).result;
}

void PostgresDriver::forgetRead(const BatchStep &read)
{
    const ProviderErrors before = errors();
    const std::unique_ptr<PostgresStatement> statement = statementOf(read);
    restoreErrors(before);
    if (statement)
        PQclear(takeReadAhead(statement->readAheadKey()));
}

void PostgresDriver::forgetReadAhead()
{
    dropReadAhead();
}

std::unique_ptr<PostgresStatement> PostgresDriver::statementOf(const BatchStep &step)
{
    int count = 0;
    const QString numbered = PlaceholderRewriter::toNumbered(step.sql, &count);
    auto statement = std::make_unique<PostgresStatement>(*this, numbered, count, false);
    if (count != step.values.size()) {
        setError(0, QStringLiteral("The statement takes %1 values; %2 were given.").arg(count).arg(step.values.size()));
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
        if (!statement->bind(i, step.values.at(i)))
            return nullptr;
    return statement;
}

bool PostgresDriver::runBatch(std::vector<BatchStep> &steps)
{
    if (!m_handle) {
        setError(8003, QStringLiteral("The connection is closed."));
        return false;
    }
    if (steps.size() < 2 && !hasPendingStart())
        return Driver::runBatch(steps);
    if (!mayRun())
        return checkResult(nullptr);
    dropReadAhead();
    std::vector<std::unique_ptr<PostgresStatement>> statements;
    for (const BatchStep &step : steps) {
        statements.push_back(statementOf(step));
        if (!statements.back())
            return false;
    }
    // The transaction's BEGIN and savepoint steps travel with its first
    // statements.
    std::vector<std::unique_ptr<PostgresStatement>> start = takePendingStart();
    const size_t first = start.size();
    statements.insert(statements.begin(), std::make_move_iterator(start.begin()),
                      std::make_move_iterator(start.end()));
    std::vector<PostgresStatement *> queue;
    for (const auto &statement : statements)
        queue.push_back(statement.get());
    countRoundTrip();
    const bool ran = PostgresPipeline(*this).run(queue);
    // The step whose failure stopped the batch counts -1 rows (as on a
    // file), so a caller can tell which of its statements failed.
    for (size_t i = 0; i < steps.size(); ++i) {
        const PostgresStatement &statement = *statements[first + i];
        steps[i].rowsAffected = statement.failed() ? -1 : ran ? statement.rowsAffected() : 0;
    }
    watchBatch(steps, ran);
    if (!ran)
        return false;
    for (size_t i = 0; i < steps.size(); ++i) {
        PostgresStatement &statement = *statements[first + i];
        // A query's rows wait for the caller, who reads them next; a
        // write's RETURNING rows go with its step.
        if (statement.isQuery())
            keepReadAhead(statement.readAheadKey(), statement.takeResult());
        else
            keepReturnedRows(statement, steps[i]);
    }
    return true;
}

// Steps outside a transaction run in one of their own, as the server runs
// them: the watch sees them as one.
void PostgresDriver::watchBatch(const std::vector<BatchStep> &steps, bool ran) const
{
    StatementWatch *watch = StatementWatch::installed();
    if (!watch)
        return;
    const Driver *session = this;
    const int outer = transactionDepth();
    if (outer == 0)
        watch->begun(session, Engine::Postgres, 1);
    for (const BatchStep &step : steps)
        watch->ran(session, Engine::Postgres, step.sql, step.values, ran, ran ? step.rowsAffected : 0);
    if (outer == 0 && ran)
        watch->committed(session, Engine::Postgres, 1);
    else if (outer == 0)
        watch->rolledBack(session, Engine::Postgres, 1);
}

bool PostgresDriver::deferBegin()
{
    if (!m_handle)
        return false;
    m_beginPending = true;
    return true;
}

bool PostgresDriver::deferSavepoint(const QString &sql)
{
    if (!m_handle || transactionDepth() == 0)
        return false;
    const QByteArray step = sql.toUtf8();
    // A savepoint released before anything ran after it need not travel.
    if (step.startsWith("RELEASE ") && !m_pendingSavepoints.isEmpty()
        && m_pendingSavepoints.constLast() == step.mid(8)) {
        m_pendingSavepoints.removeLast();
        return true;
    }
    m_pendingSavepoints.append(step);
    return true;
}

bool PostgresDriver::dropPendingSavepoint(const QString &sql)
{
    if (m_pendingSavepoints.isEmpty() || m_pendingSavepoints.constLast() != sql.toUtf8())
        return false;
    m_pendingSavepoints.removeLast();
    return true;
}

std::vector<std::unique_ptr<PostgresStatement>> PostgresDriver::takePendingStart()
{
    std::vector<std::unique_ptr<PostgresStatement>> start;
    if (m_beginPending)
        start.push_back(std::make_unique<PostgresStatement>(*this, QStringLiteral("BEGIN"), 0, false));
    for (const QByteArray &step : std::as_const(m_pendingSavepoints))
        start.push_back(std::make_unique<PostgresStatement>(*this, QString::fromUtf8(step), 0, false));
    m_beginPending = false;
    m_pendingSavepoints.clear();
    return start;
}

QByteArray PostgresDriver::takePendingStartText()
{
    QByteArray text = m_beginPending ? QByteArray("BEGIN;") : QByteArray();
    for (const QByteArray &step : std::as_const(m_pendingSavepoints))
        text += step + ';';
    m_beginPending = false;
    m_pendingSavepoints.clear();
    return text;
}

bool PostgresDriver::sendPendingBegin()
{
    if (!hasPendingStart())
        return true;
    const QByteArray text = takePendingStartText();
    settleBackground();
    const AnswerWait wait(*this);
    countRoundTrip();
    PGresult *result = PQexec(m_handle, text.constData());
    const bool ok = checkResult(result);
    PQclear(result);
    return ok;
}

void PostgresDriver::readAfterNextWrite(std::vector<BatchStep> reads)
{
    m_readsAfterWrite = std::move(reads);
}

bool PostgresDriver::hasCompanions(const PostgresStatement &statement) const
{
    return hasPendingStart() || (!m_readsAfterWrite.empty() && !statement.isQuery() && outsideTransaction());
}

PGresult *PostgresDriver::runWithCompanions(PostgresStatement &statement)
{
    // Reads wait for a write that leaves no transaction open.
    const bool outside = !hasPendingStart() && outsideTransaction();
    std::vector<std::unique_ptr<PostgresStatement>> companions = takePendingStart();
    std::vector<PostgresStatement *> queue;
    for (const auto &step : companions)
        queue.push_back(step.get());
    const size_t own = queue.size();
    queue.push_back(&statement);
    // Reads wait for a write that leaves no transaction open; in a
    // transaction they would wait for its commit.
    if (outside && !statement.isQuery())
        for (const BatchStep &read : std::exchange(m_readsAfterWrite, {}))
            if (auto query = statementOf(read)) {
                queue.push_back(query.get());
                companions.push_back(std::move(query));
            }
    countRoundTrip();
    std::vector<PGresult *> results = PostgresPipeline(*this).collect(queue);
    if (results.size() != queue.size())
        return nullptr;
    // A BEGIN or savepoint step that failed is the statement's failure.
    for (size_t i = 0; i < own; ++i) {
        if (PQresultStatus(results[i]) == PGRES_COMMAND_OK)
            continue;
        for (size_t j = 0; j < results.size(); ++j)
            if (j != i)
                PQclear(results[j]);
        return results[i];
    }
    for (size_t i = 0; i < own; ++i)
        PQclear(results[i]);
    for (size_t i = own + 1; i < results.size(); ++i) {
        if (results[i] && PQresultStatus(results[i]) == PGRES_TUPLES_OK)
            keepReadAhead(queue[i]->readAheadKey(), results[i]);
        else
            PQclear(results[i]);
    }
    return results[own];
}

// The reads follow the COMMIT in one exchange; they run only when it
// succeeded.
bool PostgresDriver::commitWithReads(std::vector<BatchStep> reads)
{
    dropReadAhead();
    // Savepoint steps still waiting go first.
    std::vector<std::unique_ptr<PostgresStatement>> statements = takePendingStart();
    std::vector<PostgresStatement *> queue;
    for (const auto &step : statements)
        queue.push_back(step.get());
    const size_t commitAt = queue.size();
    statements.push_back(std::make_unique<PostgresStatement>(*this, QStringLiteral("COMMIT"), 0, false));
    queue.push_back(statements.back().get());
    for (const BatchStep &read : reads)
        if (auto query = statementOf(read)) {
            queue.push_back(query.get());
            statements.push_back(std::move(query));
        }
    const CommitInFlight inFlight(*this);
    countRoundTrip();
    std::vector<PGresult *> results = PostgresPipeline(*this).collect(queue);
    if (results.size() != queue.size())
        return false;
    bool ok = true;
    for (size_t i = 0; i < commitAt && ok; ++i)
        ok = checkResult(results[i]);
    ok = ok && checkResult(results[commitAt]);
    // As for a COMMIT on its own: one that rolled back stored nothing.
    if (ok && qstrcmp(PQcmdStatus(results[commitAt]), "ROLLBACK") == 0) {
        setError(40000, QStringLiteral("The transaction was rolled back because a statement in it failed."));
        ok = false;
    }
    for (size_t i = 0; i <= commitAt; ++i)
        PQclear(results[i]);
    for (size_t i = commitAt + 1; i < results.size(); ++i) {
        if (ok && results[i] && PQresultStatus(results[i]) == PGRES_TUPLES_OK)
            keepReadAhead(queue[i]->readAheadKey(), results[i]);
        else
            PQclear(results[i]);
    }
    return ok;
}

void PostgresDriver::recordReads(bool on)
{
    m_recording = on;
    m_recorded.clear();
}

std::vector<BatchStep> PostgresDriver::recordedReads()
{
    return m_recorded;
}

void PostgresDriver::recordRead(const QString &text, const QList<Value> &values)
{
    if (m_recording)
        m_recorded.push_back({ text, values });
}

// Only outside a transaction: a query that fails inside one would end it.
// Results already held for a read are kept, not read again; an empty list
// drops every result held.
void PostgresDriver::readAhead(const std::vector<BatchStep> &reads)
{
    // Dropping what is held sends nothing: a broken session is not opened
    // again for it (a step that ended on a silent server would wait once
    // more, and the next step would find the try spent).
    if (reads.empty()) {
        dropReadAhead();
        return;
    }
    if (!mayRun() || !outsideTransaction())
        return;
    // Reading ahead is no step of the caller's: its failures are not reported.
    const ProviderErrors before = errors();
    std::vector<std::unique_ptr<PostgresStatement>> statements;
    std::vector<PostgresStatement *> queue;
    QSet<QByteArray> keys;
    for (const BatchStep &step : reads) {
        auto statement = statementOf(step);
        if (!statement)
            continue;
        const QByteArray key = statement->readAheadKey();
        if (holdsReadAhead(key) || keys.contains(key))
            continue;
        keys.insert(key);
        queue.push_back(statement.get());
        statements.push_back(std::move(statement));
    }
    restoreErrors(before);
    // One read alone costs its round trip when it runs.
    if (queue.size() < 2)
        return;
    // The session's table and column names come along the first time, and
    // statements no longer used are dropped in the same exchange.
    std::vector<PostgresStatement *> extra;
    std::unique_ptr<PostgresStatement> names;
    if (!m_schemaNamesLoaded) {
        names = std::make_unique<PostgresStatement>(*this, QString::fromLatin1(schemaNamesQuery()), 0, false);
        extra.push_back(names.get());
    }
    for (const QByteArray &name : std::as_const(m_toDeallocate)) {
        const QString drop = QStringLiteral("DEALLOCATE ") + QString::fromLatin1(name);
        statements.push_back(std::make_unique<PostgresStatement>(*this, drop, 0, false));
        extra.push_back(statements.back().get());
    }
    m_toDeallocate.clear();
    queue.insert(queue.begin(), extra.begin(), extra.end());
    const size_t firstRead = extra.size();
    countRoundTrip();
    std::vector<PGresult *> results = PostgresPipeline(*this).collect(queue);
    if (PQstatus(m_handle) != CONNECTION_OK && m_answerWatch.ranOut())
        m_silenceOwed = true;
    for (size_t i = 0; i < results.size(); ++i) {
        if (names && i == 0)
            takeSchemaNames(results[i]);
        // A read that failed runs again when its caller asks, and fails there.
        if (i >= firstRead && results[i] && PQresultStatus(results[i]) == PGRES_TUPLES_OK)
            keepReadAhead(queue[i]->readAheadKey(), results[i]);
        else
            PQclear(results[i]);
    }
    restoreErrors(before);
}

}  // namespace tiz::db

namespace tiz::db {

std::function<void()> PostgresDriver::interrupter()
{
    if (!m_handle)
        return {};
    // The cancel request goes on a connection of its own, so it may be
    // sent while this session waits for its answer in another thread.
    const std::shared_ptr<PGcancel> cancel(PQgetCancel(m_handle), [](PGcancel *made) { if (made) PQfreeCancel(made); });
    if (!cancel)
        return {};
    return [cancel] {
        char reason[256];
        PQcancel(cancel.get(), reason, int(sizeof reason));
    };
}

}  // namespace tiz::db
