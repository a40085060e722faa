/*
 * Runs catalogue queries and database statements over one connection to a server's maintenance
 * database, which open must set up before any other call. Each method clears m_ownError first, so
 * lastError gives either this class's own message about a refused name or, when that is empty, the
 * connection's errors from the latest call. Every statement that names a database goes through
 * run, which checks the name and quotes it before putting it into the SQL.
 */
#include "core/database/serverdatabases.h"

#include "platform/db/dialect.h"

#include <QDeadlineTimer>
#include <QThread>

namespace Module1 {

bool ServerDatabases::isValidName(const QString &name)
{
    return tiz::db::Dialect::isPlainIdentifier(name);
}

QString ServerDatabases::invalidNameMessage(const QString &name)
{
    return QStringLiteral("The database name '%1' is not valid: use letters, digits and '_' "
                          "(not starting with a digit), at most 63 characters.")
        .arg(name);
}

bool ServerDatabases::open(
    const tiz::db::ConnectionParameters &server, const QString &maintenanceDatabase)
{
    m_ownError.clear();
    return m_connection.open(server.withDatabase(maintenanceDatabase));
}

std::optional<bool> ServerDatabases::exists(const QString &name)
{
    m_ownError.clear();
    tiz::db::Statement query = m_connection.prepare(
        QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
        tiz::db::Connection::StatementUse::Once);
    // A failed prepare, execution or empty result gives no value, which callers must tell apart
    // from false (no such database).
    if (!query.isValid() || !query.exec({ tiz::Value(name) }) || !query.next())
        return std::nullopt;
    return query.value(0).toInteger() > 0;
}

std::optional<qint64> ServerDatabases::sizeOnDisk(const QString &name)
{
    m_ownError.clear();
    // The cast picks pg_database_size's overload that takes a name rather than an oid.
    tiz::db::Statement query = m_connection.prepare(QStringLiteral("SELECT pg_database_size(CAST(? AS name))"),
                                                    tiz::db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec({ tiz::Value(name) }) || !query.next())
        return std::nullopt;
    return query.value(0).toInteger();
}

bool ServerDatabases::heldByOthers(const QString &name)
{
    // Time enough for a server process whose client has gone to end.
    constexpr int kEndingMilliseconds = 1000;
    constexpr int kAskEveryMilliseconds = 20;
    // With a 1000 ms deadline and a 20 ms pause, a session still seen is asked about again roughly
    // fifty times before it counts.
    const QDeadlineTimer ending(kEndingMilliseconds);
    for (;;) {
        m_ownError.clear();
        tiz::db::Statement query = m_connection.prepare(
            QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"
                           " AND backend_type = 'client backend'"),
            tiz::db::Connection::StatementUse::Once);
        if (!query.isValid() || !query.exec({ tiz::Value(name) }) || !query.next())
            return false;
        if (query.value(0).toInteger() == 0)
            return false;
        if (ending.hasExpired())
            return true;
        QThread::msleep(kAskEveryMilliseconds);
    }
}

bool ServerDatabases::run(const QString &sqlBeforeName, const QString &name, const QString &sqlAfter)
{
    m_ownError.clear();
    // The name is checked before any quoting, so an invalid one never reaches the server and the
    // failure carries this class's own message.
    if (!isValidName(name)) {
        m_ownError = invalidNameMessage(name);
        return false;
    }
    return m_connection.execute(
        sqlBeforeName + m_connection.dialect().quoteIdentifier(name) + sqlAfter);
}

bool ServerDatabases::create(const QString &name)
{
    return run(QStringLiteral("CREATE DATABASE "), name);
}

bool ServerDatabases::createBare(const QString &name)
{
    return run(QStringLiteral("CREATE DATABASE "), name, QStringLiteral(" TEMPLATE template0"));
}

bool ServerDatabases::drop(const QString &name)
{
    return run(QStringLiteral("DROP DATABASE "), name);
}

bool ServerDatabases::rename(const QString &from, const QString &to)
{
    // run checks only the name it quotes itself, so the new name is checked here and quoted by the
    // same dialect into the text after the old one.
    if (!isValidName(to)) {
        m_ownError = invalidNameMessage(to);
        return false;
    }
    return run(QStringLiteral("ALTER DATABASE "), from,
        QStringLiteral(" RENAME TO ") + m_connection.dialect().quoteIdentifier(to));
}

QString ServerDatabases::lastError() const
{
    // A refused name never reached the connection, so its own message takes precedence over
    // whatever the connection last reported.
    if (!m_ownError.isEmpty())
        return m_ownError;
    return tiz::errorDescriptions(m_connection.errors());
}

} // namespace Module1
