/*
 * Chooses how pg_restore signs in to a server. For a user with more rights than a restore needs,
 * it makes and removes a temporary role. prepare reads the signed-in user's rights and returns a
 * plain user's address unchanged. Otherwise it creates a login role with a random name and
 * password, valid for one day, grants the role to the user when that user is no superuser, and
 * gives the role the staging database. handBack reassigns what the role owns to the server user
 * and drops it, and the destructor tries the drop as well.
 */
#include "core/database/backupcheck/restorerole.h"

#include "core/database/serverdatabases.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace Module1 {

namespace {

    // Whether the signed-in user can do more than a restore needs: be a
    // superuser, make roles, or reach the server's files and programs.
    const char *const kPrivileged
        = "SELECT CASE WHEN rolsuper OR rolcreaterole "
          "OR pg_has_role(current_user, 'pg_write_server_files', 'MEMBER') "
          "OR pg_has_role(current_user, 'pg_read_server_files', 'MEMBER') "
          "OR pg_has_role(current_user, 'pg_execute_server_program', 'MEMBER') THEN 1 ELSE 0 END, "
          "CASE WHEN rolsuper THEN 1 ELSE 0 END FROM pg_roles WHERE rolname = current_user";

    // Gives two hex characters per byte, filled as 32-bit words: 8 bytes give 16 characters, 24
    // give 48.
    QString randomHex(int bytes)
    {
        QByteArray random(bytes, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), bytes / 4);
        return QString::fromLatin1(random.toHex());
    }

} // namespace

RestoreRole::RestoreRole(ServerDatabases &server)
    : m_server(server)
{
}

RestoreRole::~RestoreRole()
{
    drop();
}

bool RestoreRole::run(const QString &sql, QString *error)
{
    if (m_server.connection().execute(sql))
        return true;
    *error = QStringLiteral("The restore could not prepare its own role on the server: ") + m_server.lastError();
    return false;
}

std::optional<tiz::db::ConnectionParameters> RestoreRole::prepare(const tiz::db::ConnectionParameters &address,
                                                                  const QString &staging, QString *error)
{
    tiz::db::Connection &connection = m_server.connection();
    tiz::db::Statement query
        = connection.prepare(QString::fromLatin1(kPrivileged), tiz::db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec() || !query.next()) {
        *error = QStringLiteral("The rights of the server user cannot be read: ") + m_server.lastError();
        return std::nullopt;
    }
    // Column 0 folds every disqualifying right into one flag. Column 1 is superuser alone, which
    // decides the GRANT below.
    const bool privileged = query.value(0).toInteger() != 0;
    const bool superuser = query.value(1).toInteger() != 0;
    // Releases the query before the same connection runs the statements below.
    query = tiz::db::Statement();
    if (!privileged)
        return address;

    const QString role = QStringLiteral("tiz_restore_") + randomHex(8);
    const QString password = randomHex(24);
    const tiz::db::Dialect &dialect = connection.dialect();
    // Should the program stop before it drops the role, the role cannot
    // sign in after a day.
    const QString until = QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODate);
    // The role gets login and nothing else; NOSUPERUSER and the other clauses spell out each right
    // it lacks.
    if (!run(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS "
                            "PASSWORD %2 VALID UNTIL %3")
                 .arg(dialect.quoteIdentifier(role), dialect.quoteText(password), dialect.quoteText(until)),
             error))
        return std::nullopt;
    // The name is recorded as soon as the role exists, so that a later failure still lets drop
    // remove it.
    m_role = role;
    // A user who makes roles without being a superuser may give a database
    // only to a role it belongs to.
    if (!superuser && !run(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(dialect.quoteIdentifier(role)), error))
        return std::nullopt;
    // Owning the staging database lets the role restore into it without any wider right.
    if (!run(QStringLiteral("ALTER DATABASE %1 OWNER TO %2")
                 .arg(dialect.quoteIdentifier(staging), dialect.quoteIdentifier(role)),
             error))
        return std::nullopt;
    tiz::db::ConnectionParameters restricted = address;
    restricted.user = role;
    restricted.password = password;
    return restricted;
}

bool RestoreRole::handBack(const tiz::db::ConnectionParameters &address, const QString &staging, QString *error)
{
    if (m_role.isEmpty())
        return true;
    tiz::db::Connection restored;
    // The connection goes to the staging database, because REASSIGN OWNED acts on objects of the
    // current database.
    if (!restored.open(address.withDatabase(staging))
        || !restored.execute(QStringLiteral("REASSIGN OWNED BY %1 TO CURRENT_USER")
                                 .arg(restored.dialect().quoteIdentifier(m_role)))) {
        *error = QStringLiteral("The restored database could not be given to the server user: ")
            + tiz::errorDescriptions(restored.errors());
        return false;
    }
    restored.close();
    // The reassign comes first because a role that still owns objects cannot be dropped.
    drop();
    return true;
}

void RestoreRole::drop()
{
    if (m_role.isEmpty())
        return;
    // m_role is cleared only after the DROP succeeds, so a failed attempt can be repeated later,
    // for example by the destructor.
    if (m_server.connection().execute(
            QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_server.connection().dialect().quoteIdentifier(m_role))))
        m_role.clear();
}

} // namespace Module1
