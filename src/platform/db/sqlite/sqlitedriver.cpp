#include "platform/db/sqlite/sqlitedriver_p.h"

#include "platform/db/statements/chunkedread_p.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/failuremessages.h"
#include "platform/db/sqlite/sqlitestatement_p.h"
#include "platform/db/sqlite/sqliteunicode_p.h"
#include "platform/db/sqlite/sqlitevaluebytes_p.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tiz::db {

SqliteDriver::~SqliteDriver()
{
    close();
}

bool SqliteDriver::open(const ConnectionParameters &parameters)
{
    close();
    clearErrors();
    int flags = parameters.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (parameters.createIfMissing && !parameters.readOnly)
        flags |= SQLITE_OPEN_CREATE;
    else if (!QFileInfo::exists(parameters.filePath)) {
        setError(SQLITE_CANTOPEN,
                 QStringLiteral("Could not find file '%1'.").arg(parameters.filePath));
        return false;
    }
    sqlite3 *handle = nullptr;
    const int rc = sqlite3_open_v2(parameters.filePath.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                    : QString::fromUtf8(sqlite3_errstr(rc));
        if ((rc & 0xff) == SQLITE_BUSY)
            setError(rc, FailureMessages::fileInUse(text));
        else
            setError(rc, text);
        sqlite3_close_v2(handle);
        return false;
    }
    sqlite3_extended_result_codes(handle, 1);
    SqliteUnicode::install(handle);
    SqliteValueBytes::install(handle);
    // Other connections (another clerk, an import, another program) may hold
    // the file briefly; past the limit the step fails and says why.
    sqlite3_busy_timeout(handle, parameters.lockWaitMilliseconds >= 0 ? parameters.lockWaitMilliseconds
                                                                      : ConnectionLimits::current().lockWaitMilliseconds);
    m_handle = handle;
    // A file that is not a database only shows when something is read.
    if (!executeScript(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        close();  // keeps the error list
        return false;
    }
    return true;
}

void SqliteDriver::close()
{
    m_statements.clear();
    if (m_handle) {
        // The _v2 form lets statements still held elsewhere finish safely.
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
    }
}

void SqliteDriver::takeError()
{
    if (!m_handle) {
        setError(SQLITE_MISUSE, QStringLiteral("The connection is closed."));
        return;
    }
    const int code = sqlite3_extended_errcode(m_handle);
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_handle));
    // Held by another connection past the wait: the bare "database is locked"
    // does not tell the user what happened or that trying again is safe.
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        setError(code, FailureMessages::fileInUse(text));
    else
        setError(code, text);
}

bool SqliteDriver::engineInTransaction() const
{
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}

// The file engine would go on after a failed statement and commit the rest;
// the server refuses: one rule on both, the failed transaction is only rolled back.
bool SqliteDriver::acceptsStatements()
{
    if (!transactionFailed())
        return true;
    setError(SQLITE_ABORT, QStringLiteral("The transaction is aborted: a statement in it failed, "
                                          "and statements are ignored until it is rolled back."));
    return false;
}

void SqliteDriver::takeStatementError()
{
    takeError();
    markTransactionFailed();
}

std::unique_ptr<DriverStatement> SqliteDriver::prepare(const QString &sql, bool reusable)
{
    if (!m_handle) {
        takeError();
        return nullptr;
    }
    if (reusable) {
        SqliteStatementCache::Entry kept = m_statements.take(sql);
        if (kept.statement)
            return std::make_unique<SqliteStatement>(*this, std::move(kept), sql);
    }
    // Rows are read from the file as they are asked for: no chunks needed.
    QString unmarked = sql;
    ChunkedRead::takeMark(unmarked);
    const QByteArray text = unmarked.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_handle, text.constData(), static_cast<int>(text.size()),
                                      reusable ? SQLITE_PREPARE_PERSISTENT : 0, &statement, &tail);
    if (rc != SQLITE_OK) {
        takeStatementError();
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (!statement) {
        setError(SQLITE_MISUSE, QStringLiteral("The statement text is empty."));
        return nullptr;
    }
    for (const char *rest = tail; rest && *rest; ++rest) {
        if (!QChar::isSpace(static_cast<unsigned char>(*rest)) && *rest != ';') {
            sqlite3_finalize(statement);
            setError(SQLITE_MISUSE, QStringLiteral("Only one statement can be prepared at a time."));
            return nullptr;
        }
    }
    if (reusable)
        return std::make_unique<SqliteStatement>(*this, SqliteStatementCache::Entry { statement, {}, 0 }, sql);
    return std::make_unique<SqliteStatement>(*this, statement);
}

bool SqliteDriver::executeScript(const QString &sql, std::int64_t *rowsAffected)
{
    if (!m_handle) {
        takeError();
        return false;
    }
    if (!acceptsStatements())
        return false;
    const QByteArray text = sql.toUtf8();
    const char *next = text.constData();
    const char *end = next + text.size();
    std::int64_t changed = 0;
    while (next < end) {
        sqlite3_stmt *statement = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(m_handle, next, static_cast<int>(end - next), &statement, &tail)
            != SQLITE_OK) {
            takeStatementError();
            return false;
        }
        next = tail;
        if (!statement)  // blanks or a comment
            continue;
        // A mark left without a value would run as NULL; the server refuses it too.
        if (sqlite3_bind_parameter_count(statement) > 0) {
            sqlite3_finalize(statement);
            setError(SQLITE_RANGE, QStringLiteral("The statement has marks for values but no values were given."));
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        const bool writes = sqlite3_stmt_readonly(statement) == 0;
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            takeStatementError();
            return false;
        }
        if (writes)
            changed = sqlite3_changes64(m_handle);
    }
    if (rowsAffected)
        *rowsAffected = changed;
    return true;
}

}  // namespace tiz::db

namespace tiz::db {

std::function<void()> SqliteDriver::interrupter()
{
    sqlite3 *handle = m_handle;
    if (!handle)
        return {};
    return [handle] { sqlite3_interrupt(handle); };
}

}  // namespace tiz::db
