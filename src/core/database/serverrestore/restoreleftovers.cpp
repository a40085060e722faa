#include "core/database/serverrestore/restoreleftovers.h"

#include "core/database/companydatabasecheck.h"
#include "core/database/serverdatabases.h"
#include "core/database/serverrestore/companyswap.h"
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

void RestoreLeftovers::tell(const QString &sentence)
{
    m_notice += (m_notice.isEmpty() ? QString() : QStringLiteral("\n")) + sentence;
}

bool RestoreLeftovers::clear(const tiz::db::ConnectionParameters &company, QString *error)
{
    m_notice.clear();
    m_putBack = false;
    const std::optional<bool> companyExists = m_server.exists(company.database);
    if (!companyExists) {
        *error = m_server.lastError();
        return false;
    }
    if (!clearAside(company.database, *companyExists, error)
        || !clearStaging(company, *companyExists || m_putBack, error))
        return false;
    dropEarlierRoles();
    return true;
}

// The company a stopped restore replaced: put back where no company took
// its name, dropped (and said so) where the restored one did.
bool RestoreLeftovers::clearAside(const QString &company, bool companyExists, QString *error)
{
    const QString aside = CompanySwap::asideName(company);
    const std::optional<bool> leftOver = m_server.exists(aside);
    if (!leftOver) {
        *error = m_server.lastError();
        return false;
    }
    if (!*leftOver)
        return true;
    if (!companyExists) {
        if (!m_server.rename(aside, company)) {
            *error = m_server.lastError();
            return false;
        }
        m_putBack = true;
        tell(QStringLiteral("An earlier restore was stopped before it finished: the company %1 is back as it was "
                            "before that restore.")
                 .arg(company));
        return true;
    }
    if (!m_server.drop(aside)) {
        *error = m_server.lastError();
        return false;
    }
    tell(QStringLiteral("An earlier restore was stopped after it put the restored company %1 in place and before it "
                        "dropped the company it replaced, kept as the database %2; that one is dropped now.")
             .arg(company, aside));
    return true;
}

// The database a stopped restore was making the company in: a whole
// company there takes the company's name when that is free; otherwise it
// is dropped, and said so.
bool RestoreLeftovers::clearStaging(const tiz::db::ConnectionParameters &company, bool companyExists,
                                    QString *error)
{
    const QString staging = CompanySwap::stagingName(company.database);
    const std::optional<bool> leftOver = m_server.exists(staging);
    if (!leftOver) {
        *error = m_server.lastError();
        return false;
    }
    if (!*leftOver)
        return true;
    if (!companyExists && CompanyDatabaseCheck::problemIn(company.withDatabase(staging)).isEmpty()) {
        if (!m_server.rename(staging, company.database)) {
            *error = m_server.lastError();
            return false;
        }
        m_putBack = true;
        tell(QStringLiteral("An earlier restore was stopped before it finished: the company it had restored is put "
                            "in place as %1.")
                 .arg(company.database));
        return true;
    }
    if (!m_server.drop(staging)) {
        *error = m_server.lastError();
        return false;
    }
    tell(QStringLiteral("An earlier restore was stopped before it finished; what it had restored, in the database "
                        "%1, is dropped%2.")
             .arg(staging, companyExists ? QStringLiteral(", and the company %1 is as it was before it").arg(company.database)
                                         : QString()));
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
        tell(QStringLiteral("The server could not be searched for what an earlier restore left: ")
             + m_server.lastError());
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
        tell(QStringLiteral("An earlier restore that was stopped left %1 on the server, which could not be "
                                  "dropped (%2). A user who may drop them can do so.")
                       .arg(undropped.join(QStringLiteral(", ")), reason));
}

} // namespace Module1
