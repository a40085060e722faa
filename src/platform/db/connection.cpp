/*
 * Connection owns a State behind a unique pointer holding the driver of the open session, an error
 * list for failures before any driver exists, the transaction depth with its undo list, a link
 * that handles point through, the metadata cache and an optional second server session for reading
 * lists. open builds a PostgresDriver or SqliteDriver from the parameters; close ends it and bumps
 * the link's session counter so that rowsets of the old session fail. Statement entry points
 * refuse text with NUL, clear cached metadata after schema-changing SQL and finish pending reads
 * before anything that may write. Transactions nest as numbered savepoints, and undos registered
 * at each depth run newest first on rollback or close.
 */
#include "platform/db/connection.h"

#include "platform/db/columncatalogue.h"
#include "platform/db/dialect.h"
#include "platform/db/statements/driverstatement_p.h"
#include "platform/db/statements/metadatacache.h"
#include "platform/db/postgres/postgresdriver_p.h"
#include "platform/db/sqlite/sqlitedriver_p.h"
#include "platform/db/statements/statementwatch.h"

#include <algorithm>

namespace tiz::db {

struct Connection::State
{
    std::shared_ptr<Driver> driver;
    ConnectionParameters parameters;
    QString connectionString;
    ProviderErrors errors;  // of a failure before any driver existed
    std::int64_t rowsAffected = 0;
    int transactionDepth = 0;
    // An undo stays tagged with the depth it was registered at, so a rollback of depth n runs the
    // undos of n and deeper, and a commit of a savepoint moves its undos one level out.
    struct Undo
    {
        int level;  // the transaction depth it belongs to
        std::function<void()> run;
    };
    std::vector<Undo> undos;  // levels never fall towards the back
    // Shared with every ConnectionHandle: its connection pointer is set to this object on moves
    // and cleared on destruction, so handles follow the session or find none.
    std::shared_ptr<ConnectionLink> link = std::make_shared<ConnectionLink>();
    MetadataCache metadata;
    int unlimitedWaits = 0;  // UnlimitedWait scopes alive
    // The session the rows of lists are read in apart (see readsListsApart).
    std::shared_ptr<Driver> listReader;
    // Added to roundTrips so the count survives a list reader being replaced or closed; open
    // resets it.
    std::int64_t listReaderTrips = 0;  // of readers closed before
};

// The link must name this object from the start, since handle() hands it out at once.
Connection::Connection() : d(std::make_unique<State>())
{
    d->link->connection = this;
}

Connection::~Connection()
{
    // close runs while the link still points here; afterwards handles that outlive this object
    // find a null connection rather than a dangling one.
    close();
    // d is null in a moved-from object.
    if (d)
        d->link->connection = nullptr;
}

// The session moves with the state: handles taken before follow it.
Connection::Connection(Connection &&other) noexcept : d(std::move(other.d))
{
    if (d)
        d->link->connection = this;
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    // The session this object had is closed and unlinked before it takes over the other's; the
    // moved-from object is left without state, so its close() and destructor do nothing.
    if (this == &other)
        return *this;
    close();
    if (d)
        d->link->connection = nullptr;
    d = std::move(other.d);
    if (d)
        d->link->connection = this;
    return *this;
}

ConnectionHandle Connection::handle() const
{
    // A moved-from connection gives a handle with no link.
    return ConnectionHandle(d ? d->link : nullptr);
}

bool Connection::open(const QString &connectionString)
{
    QString problem;
    const auto parameters = ConnectionParameters::fromConnectionString(connectionString, &problem);
    if (!parameters) {
        // A string that does not parse still ends any open session and drops its driver, so the
        // reason lands in d->errors, which errors() reads when no driver exists.
        close();
        d->driver.reset();
        setError(0, problem);
        return false;
    }
    const bool ok = open(*parameters);
    // The caller's string is kept rather than the one the other overload rebuilt from the
    // parameters, even when the open failed.
    d->connectionString = connectionString;
    return ok;
}

bool Connection::open(const ConnectionParameters &parameters)
{
    // close runs the old session's undos; errors and the count of closed list readers then start
    // afresh for the new session.
    close();
    d->errors.clear();
    d->listReaderTrips = 0;
    d->parameters = parameters;
    d->connectionString = parameters.toConnectionString();
    // Any engine other than Postgres gets the file driver.
    if (parameters.engine == Engine::Postgres)
        d->driver = std::make_shared<PostgresDriver>();
    else
        d->driver = std::make_shared<SqliteDriver>();
    // The cache holds only a weak pointer: once the driver is replaced or gone, the lookup gives
    // nullopt instead of keeping it alive.
    std::weak_ptr<Driver> driver = d->driver;
    d->metadata.setKnownSource([driver](const QString &table, const QString &keyColumn) {
        const std::shared_ptr<Driver> held = driver.lock();
        return held ? held->knownTable(table, keyColumn) : std::nullopt;
    });
    // Set before the driver opens so the limit applies from the first exchange, following the
    // UnlimitedWait scopes alive now.
    applyAnswerLimit();
    // The driver is kept even when its open fails, so errors() reads the reason from it.
    const bool opened = d->driver->open(parameters);
    if (StatementWatch *watch = StatementWatch::installed(); watch && opened)
        watch->opened(d->driver.get(), parameters);
    return opened;
}

void Connection::close()
{
    if (!d)
        return;
    ++d->link->session;  // rowsets of the session that ends fail from now on
    d->metadata.clear();
    if (StatementWatch *watch = StatementWatch::installed(); watch && d->driver)
        watch->closed(d->driver.get());
    if (d->driver) {
        // A query not run yet is not run for a session that ends.
        d->driver->finishPendingReads(Driver::PendingScope::OpenStatements);
        d->driver->close();
    }
    // The reader's trips are banked before it closes, so roundTrips still counts them until the
    // next open.
    if (d->listReader) {
        d->listReaderTrips += d->listReader->roundTrips();
        d->listReader->close();
        d->listReader.reset();
    }
    // The engine drops what was not committed.
    d->transactionDepth = 0;
    if (d->driver)
        d->driver->setTransactionDepth(0);
    undoFromLevel(1);
}

bool Connection::isOpen() const
{
    return d && d->driver && d->driver->isOpen();
}

Engine Connection::engine() const
{
    return d->parameters.engine;
}

const Dialect &Connection::dialect() const
{
    return Dialect::forEngine(engine());
}

const ConnectionParameters &Connection::parameters() const
{
    return d->parameters;
}

QString Connection::connectionString() const
{
    return d->connectionString;
}

// What was learnt of the schema is read again after a statement that
// may change it.
void Connection::noteSchemaChange(const QString &sql)
{
    // mayChangeSchema judges from the text alone; only then are the cache and the driver's learnt
    // names dropped.
    if (!d->metadata.mayChangeSchema(sql))
        return;
    d->metadata.clear();
    if (d->driver)
        d->driver->forgetSchemaNames();
}

// Both engines would read SQL text only up to a NUL character.
bool Connection::refusedText(const QString &sql)
{
    if (!sql.contains(QChar(u'\0')))
        return false;
    // Through setError, so the message lands on the driver's list when one exists.
    setError(0, Statement::nulTextMessage());
    return true;
}

// The same checks as prepare, always asking the driver not to keep the statement prepared; used by
// execute, scalar and namesOfKind.
Statement Connection::prepareOnce(const QString &sql)
{
    if (!d->driver) {
        setError(0, QStringLiteral("The connection is not open."));
        return {};
    }
    if (refusedText(sql))
        return {};
    noteSchemaChange(sql);
    auto statement = d->driver->prepare(sql, false);
    if (!statement)
        return {};
    return Statement(d->driver, std::move(statement));
}

Statement Connection::prepare(const QString &sql, StatementUse use)
{
    if (!d->driver) {
        setError(0, QStringLiteral("The connection is not open."));
        return {};
    }
    if (refusedText(sql))
        return {};
    noteSchemaChange(sql);
    // Only Repeated asks the driver to keep the statement prepared on the server.
    auto statement = d->driver->prepare(sql, use == StatementUse::Repeated);
    if (!statement)
        return {};
    return Statement(d->driver, std::move(statement));
}

bool Connection::execute(const QString &sql, const QList<Value> &values)
{
    // Zeroed first so a failure leaves 0. Without values the text goes to executeScript whole, so
    // several statements separated by ';' can run; with values it is prepared once as a single
    // statement.
    d->rowsAffected = 0;
    if (values.isEmpty()) {
        if (!d->driver) {
            setError(0, QStringLiteral("The connection is not open."));
            return false;
        }
        if (refusedText(sql))
            return false;
        noteSchemaChange(sql);
        // Pending reads are finished before the script runs, since it may change what they would
        // show.
        d->driver->finishPendingReads();
        return d->driver->executeScript(sql, &d->rowsAffected);
    }
    Statement statement = prepareOnce(sql);
    if (!statement.isValid())
        return false;
    if (!statement.exec(values))
        return false;
    d->rowsAffected = statement.rowsAffected();
    return true;
}

bool Connection::copyIn(const QString &sql, const std::function<bool(QByteArray *, QString *)> &next)
{
    d->rowsAffected = 0;
    if (!d->driver) {
        setError(0, QStringLiteral("The connection is not open."));
        return false;
    }
    if (refusedText(sql))
        return false;
    // A copy writes rows, so pending reads are finished first; it is not checked for schema
    // changes.
    d->driver->finishPendingReads();
    return d->driver->copyIn(sql, next, &d->rowsAffected);
}

std::int64_t Connection::rowsAffected() const
{
    return d->rowsAffected;
}

Value Connection::scalar(const QString &sql, const QList<Value> &values)
{
    Statement statement = prepareOnce(sql);
    // A failed prepare or exec and a query with no row all give an empty Value; only the first row
    // is read.
    if (!statement.isValid() || !statement.exec(values) || !statement.next())
        return Value();
    return statement.value(0);
}

bool Connection::beginTransaction()
{
    const int depth = d->transactionDepth;
    QString sql;
    // Depth 0 starts the transaction; deeper levels name their savepoint by the current depth, so
    // the first inner level is tiz_level_1 and the next tiz_level_2. BEGIN IMMEDIATE makes SQLite
    // take its write lock at once.
    if (depth == 0)
        sql = engine() == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    else
        sql = QStringLiteral("SAVEPOINT tiz_level_%1").arg(depth);
    // A server takes the BEGIN or the savepoint along with the next statement.
    const bool deferred = d->driver && (depth == 0 ? d->driver->deferBegin() : d->driver->deferSavepoint(sql));
    // With no driver nothing is deferred and execute fails with the not-open error, so the driver
    // below is never null; a failure leaves the depth as it was.
    if (!deferred && !execute(sql))
        return false;
    ++d->transactionDepth;
    d->driver->setTransactionDepth(d->transactionDepth);
    if (StatementWatch *watch = StatementWatch::installed())
        watch->begun(d->driver.get(), engine(), d->transactionDepth);
    return true;
}

bool Connection::commitTransaction()
{
    const int depth = d->transactionDepth;
    // Commit at depth 2 releases tiz_level_1, the savepoint the begin at depth 1 created; at depth
    // 1 it sends COMMIT, which is never deferred.
    if (depth <= 0) {
        setError(0, QStringLiteral("No transaction is active."));
        return false;
    }
    // A statement failed in it: what it wrote is not kept in part, on
    // either engine (the server would turn the COMMIT into a rollback).
    if (d->driver && d->driver->transactionFailed()) {
        // This rolls back only the innermost level, so outer levels stay open for the caller to
        // roll back in turn.
        rollbackTransaction();
        setError(40000, QStringLiteral("The transaction was rolled back because a statement in it failed."));
        return false;
    }
    const QString sql = depth == 1 ? QStringLiteral("COMMIT")
                                   : QStringLiteral("RELEASE SAVEPOINT tiz_level_%1").arg(depth - 1);
    // A release goes with the next statement on a server: it cannot fail
    // once the transaction has not.
    const bool deferred = depth > 1 && d->driver && d->driver->deferSavepoint(sql);
    if (!deferred && !execute(sql)) {
        // What could not be committed is taken back whole.
        rollbackTransaction();
        return false;
    }
    --d->transactionDepth;
    d->driver->setTransactionDepth(d->transactionDepth);
    if (StatementWatch *watch = StatementWatch::installed())
        watch->committed(d->driver.get(), engine(), depth);
    // The outermost commit makes the work permanent, so no undo can be due any more.
    if (depth == 1) {
        d->undos.clear();
    } else {
        // Released into the outer level: undone only with it.
        for (auto undo = d->undos.rbegin(); undo != d->undos.rend() && undo->level == depth; ++undo)
            undo->level = depth - 1;
    }
    return true;
}

void Connection::onRollback(std::function<void()> undo)
{
    // Undos outside a transaction and empty functions are dropped.
    if (d->transactionDepth > 0 && undo)
        d->undos.push_back({d->transactionDepth, std::move(undo)});
}

void Connection::undoFromLevel(int level)
{
    // Due undos are taken off the list before any runs, so an undo that calls onRollback adds to
    // the list rather than to this run; they run newest first.
    std::vector<std::function<void()>> due;
    while (!d->undos.empty() && d->undos.back().level >= level) {
        due.push_back(std::move(d->undos.back().run));
        d->undos.pop_back();
    }
    for (const auto &run : due)
        run();
}

bool Connection::rollbackTransaction()
{
    const int depth = d->transactionDepth;
    // With no transaction it gives false without recording an error.
    if (depth <= 0)
        return false;
    --d->transactionDepth;
    // Also when the statement below fails: the engine gives up the work.
    undoFromLevel(depth);
    if (!d->driver)
        return false;
    if (StatementWatch *watch = StatementWatch::installed())
        watch->rolledBack(d->driver.get(), engine(), depth);
    // The engine may have ended the whole transaction on its own (SQLite on
    // a full disk): then no level of it is left to roll back to, and the
    // levels outside this one have failed as well.
    d->driver->finishPendingReads();
    const bool engineHeldIt = d->driver->engineInTransaction();
    d->driver->setTransactionDepth(d->transactionDepth);
    // The failure flag is cleared for the level being left; it is set again below only when the
    // whole transaction is gone.
    d->driver->clearTransactionFailure();
    // The engine holds no transaction: every remaining undo runs and the driver is marked failed,
    // so a later commit of an outer level rolls back instead of committing.
    if (!engineHeldIt) {
        undoFromLevel(1);
        d->driver->markTransactionFailed();
        return false;
    }
    // Success leaves the error list of the failure that led here as it is.
    if (depth == 1)
        return d->driver->executeScript(QStringLiteral("ROLLBACK"));
    // A savepoint that never left has nothing after it to roll back.
    if (d->driver->dropPendingSavepoint(QStringLiteral("SAVEPOINT tiz_level_%1").arg(depth - 1)))
        return true;
    // Rolling back to a savepoint keeps it, so it is released too, leaving the outer level as it
    // was before the inner one began.
    return d->driver->executeScript(
        QStringLiteral("ROLLBACK TO SAVEPOINT tiz_level_%1; RELEASE SAVEPOINT tiz_level_%1")
            .arg(depth - 1));
}

int Connection::transactionDepth() const
{
    return d->transactionDepth;
}


const ProviderErrors &Connection::errors() const
{
    // Before any driver exists the connection's own list is read.
    if (d->driver)
        return d->driver->errors();
    return d->errors;
}

void Connection::clearErrors()
{
    d->errors.clear();
    if (d->driver)
        d->driver->clearErrors();
}

void Connection::setError(std::int64_t number, const QString &description)
{
    // Without a driver the reason replaces the connection's own list.
    if (d->driver)
        d->driver->setError(number, description);
    else
        d->errors = {ProviderError{number, description}};
}

QStringList Connection::namesOfKind(bool views)
{
    QString sql;
    // Names beginning with sqlite_ (SQLite's own tables) are left out; the server lists only the
    // current schema, with the table type bound as a value.
    if (engine() == Engine::Sqlite)
        sql = views ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name")
                    : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    else
        sql = QStringLiteral("SELECT table_name FROM information_schema.tables "
                             "WHERE table_schema = current_schema() AND table_type = ? "
                             "ORDER BY table_name");
    Statement statement = prepareOnce(sql);
    QStringList names;
    const QList<Value> values = engine() == Engine::Sqlite
                                    ? QList<Value>{}
                                    : QList<Value>{Value(views ? "VIEW" : "BASE TABLE")};
    if (!statement.isValid() || !statement.exec(values))
        return names;
    while (statement.next())
        names.append(ColumnCatalogue::canonical(statement.value(0).toText()));
    return names;
}

QStringList Connection::tableNames()
{
    return namesOfKind(false);
}

QStringList Connection::viewNames()
{
    return namesOfKind(true);
}

bool Connection::hasTable(const QString &name)
{
    const QStringList names = tableNames();
    // Case-insensitive, so "Orders" matches "orders"; the whole list is read on each call.
    for (const QString &table : names)
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Connection::executeBatch(std::vector<BatchStep> &steps)
{
    if (!d->driver) {
        setError(0, QStringLiteral("The connection is not open."));
        return false;
    }
    // Every step is checked for NUL in its text and in its text values before anything is sent, so
    // a refused step leaves the whole batch unrun.
    for (const BatchStep &step : steps) {
        if (refusedText(step.sql))
            return false;
        for (const Value &value : step.values)
            if (value.isText() && value.toText().contains(QChar(u'\0'))) {
                setError(0, Statement::nulTextMessage());
                return false;
            }
        noteSchemaChange(step.sql);
    }
    // Reads alone leave the queries not run yet to come.
    const bool writes = std::any_of(steps.begin(), steps.end(), [](const BatchStep &step) {
        // Only text beginning with SELECT after trimming counts as a read; anything else counts as
        // a write, which finishes every pending read, where reads alone finish only those of open
        // statements.
        return !step.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    });
    d->driver->finishPendingReads(writes ? Driver::PendingScope::All : Driver::PendingScope::OpenStatements);
    return d->driver->runBatch(steps);
}

void Connection::holdQueryToRunFor(std::weak_ptr<PendingRead> reader)
{
    if (d->driver)
        d->driver->holdPendingRead(std::move(reader), Driver::PendingKind::QueryNotRun);
}

void Connection::readAhead(const std::vector<BatchStep> &reads)
{
    if (d->driver) {
        // Pending reads of open statements are finished before the driver sends the reads ahead.
        d->driver->finishPendingReads(Driver::PendingScope::OpenStatements);
        d->driver->readAhead(reads);
    }
}

void Connection::forgetRead(const BatchStep &read)
{
    if (d->driver)
        d->driver->forgetRead(read);
}

void Connection::readAfterNextWrite(std::vector<BatchStep> reads)
{
    if (d->driver)
        d->driver->readAfterNextWrite(std::move(reads));
}

void Connection::recordReads()
{
    if (d->driver)
        d->driver->recordReads(true);
}

std::vector<BatchStep> Connection::takeRecordedReads()
{
    if (!d->driver)
        return {};
    // The list is taken before recording is switched off.
    std::vector<BatchStep> reads = d->driver->recordedReads();
    d->driver->recordReads(false);
    return reads;
}

Connection::UnlimitedWait::UnlimitedWait(Connection &connection) : m_connection(connection)
{
    // Nested scopes each raise the count, so the limit stays off until the last one ends.
    ++m_connection.d->unlimitedWaits;
    m_connection.applyAnswerLimit();
}

Connection::UnlimitedWait::~UnlimitedWait()
{
    --m_connection.d->unlimitedWaits;
    m_connection.applyAnswerLimit();
}

void Connection::applyAnswerLimit()
{
    if (!d->driver)
        return;
    // Also called on open, so scopes alive across a reopen still apply to the new driver.
    d->driver->setAnswerLimited(d->unlimitedWaits == 0);
}

std::int64_t Connection::unansweredSession() const
{
    return d && d->driver ? d->driver->unansweredSession() : 0;
}

std::int64_t Connection::roundTrips() const
{
    if (!d || !d->driver)
        return 0;
    // Counts the trips of readers closed before as well as the open one; e.g. driver 12, closed
    // readers 5, current reader 3 gives 20.
    return d->driver->roundTrips() + d->listReaderTrips + (d->listReader ? d->listReader->roundTrips() : 0);
}

std::function<void()> Connection::interrupter()
{
    return d && d->driver ? d->driver->interrupter() : std::function<void()>();
}

int Connection::serverSession() const
{
    return d && d->driver ? d->driver->session() : 0;
}

bool Connection::readsListsApart() const
{
    // Only on a server and only outside a transaction: a second session would not see this
    // session's uncommitted writes.
    return d && d->driver && d->parameters.engine == Engine::Postgres && d->transactionDepth == 0;
}

// Opened on the first list that reads apart, with this session's settings;
// a list's rows take as long as they take, so no answer limit applies.
std::shared_ptr<Driver> Connection::listReader()
{
    // An open reader is reused; a closed or lost one is replaced, its trips banked first.
    if (d->listReader && d->listReader->isOpen())
        return d->listReader;
    auto reader = std::make_shared<PostgresDriver>();
    reader->setAnswerLimited(false);
    if (!reader->open(d->parameters)) {
        // Only the reader's first error is copied onto this connection, where callers read errors.
        const ProviderErrors failure = reader->errors();
        setError(failure.value(0).number, failure.value(0).description);
        return nullptr;
    }
    if (d->listReader)
        d->listReaderTrips += d->listReader->roundTrips();
    d->listReader = std::move(reader);
    return d->listReader;
}

Statement Connection::prepareListRead(const QString &sql)
{
    // Otherwise prepared in this session, not kept prepared; the read apart is not checked for
    // schema changes.
    if (!readsListsApart())
        return prepare(sql, StatementUse::Once);
    if (refusedText(sql))
        return {};
    const std::shared_ptr<Driver> reader = listReader();
    if (!reader)
        return {};
    auto statement = reader->prepare(sql, false);
    if (!statement) {
        const ProviderErrors failure = reader->errors();
        setError(failure.value(0).number, failure.value(0).description);
        return {};
    }
    // Bound to the reader's driver, so its rows come from the second session.
    return Statement(reader, std::move(statement));
}

MetadataCache &Connection::metadata()
{
    return d->metadata;
}


}  // namespace tiz::db
