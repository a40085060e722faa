#include "core/database/serverrestore/restoreleftovers.h"

#include "core/database/serverdatabases.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/statement.h"

namespace Module1 {

namespace {

    // The roles earlier builds made for a restore, and the databases they
    // were restoring into (named "…_restoring"), which such a role owned.
    const char *const kEarlierRoles
        = "SELECT CAST(r.rolname AS text), CAST(COALESCE(d.datname, '') AS text) FROM pg_roles r "
          "LEFT JOIN pg_database d ON d.datdba = r.oid AND d.datname LIKE '%\\_restoring' "
          "WHERE r.rolname ~ '^tiz_restore_[0-9a-f]{16}$' ORDER BY 1, 2";

} // namespace

RestoreLeftovers::RestoreLeftovers(ServerDatabases &server)
    : m_server(server)
{
}

bool RestoreLeftovers::clear(const QString &staging, QString *error)
{
    m_notice.clear();
    const std::optional<bool> leftOver = m_server.exists(staging);
    if (!leftOver || (*leftOver && !m_server.drop(staging))) {
        *error = m_server.lastError();
        return false;
    }
    dropEarlierRoles();
    return true;
}

void RestoreLeftovers::dropEarlierRoles()
{
    tiz::db::Connection &connection = m_server.connection();
    tiz::db::Statement query
        = connection.prepare(QString::fromLatin1(kEarlierRoles), tiz::db::Connection::StatementUse::Once);
    QList<std::pair<QString, QString>> found;
    if (query.isValid() && query.exec())
        while (query.next())
            found << std::pair(query.value(0).toText(), query.value(1).toText());
    if (!query.isValid() || query.failed()) {
        m_notice = QStringLiteral("The server could not be searched for what an earlier restore left: ")
            + m_server.lastError();
        return;
    }
    query = tiz::db::Statement();
    QStringList undropped;
    QString reason;
    // A role owning a database cannot be dropped before it.
    for (const auto &[role, database] : found) {
        if (!database.isEmpty() && !m_server.drop(database)) {
            undropped << QStringLiteral("the database %1").arg(database);
            reason = m_server.lastError();
        }
    }
    QString previous;
    for (const auto &[role, database] : found) {
        if (role == previous)
            continue;
        previous = role;
        if (!connection.execute(QStringLiteral("DROP ROLE %1").arg(connection.dialect().quoteIdentifier(role)))) {
            undropped << QStringLiteral("the role %1").arg(role);
            reason = m_server.lastError();
        }
    }
    if (!undropped.isEmpty())
        m_notice = QStringLiteral("An earlier restore that was stopped left %1 on the server, which could not be "
                                  "dropped (%2). A user who may drop them can do so.")
                       .arg(undropped.join(QStringLiteral(", ")), reason);
}

} // namespace Module1
