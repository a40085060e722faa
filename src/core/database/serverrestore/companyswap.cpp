/*
 * Puts a restored company's staging database under the company's name. Inside one transaction,
 * into renames an existing company to its aside name and marks it, then renames the staging
 * database to the company's name and writes its mark; only after the commit is the aside database
 * dropped. RestoreStop can halt the swap at three named steps, closing the connection as a killed
 * program would. When a step fails, blocker asks the catalogue about the company's owner, the
 * signed-in user's rights and other sessions, to turn the failure into a sentence for the user.
 */
#include "core/database/serverrestore/companyswap.h"

#include "core/connection/restoremark.h"
#include "core/database/serverdatabases.h"
#include "core/database/serverrestore/restorestop.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace Module1 {

namespace {

    bool stopsAt(RestoreStop::Step step, ServerDatabases &server)
    {
        // A step RestoreStop does not select leaves the connection open, and the swap goes on.
        if (!RestoreStop::at(step))
            return false;
        // As a killed program: the server ends the session's transaction.
        server.close();
        return true;
    }

} // namespace

CompanySwap::Outcome CompanySwap::into(ServerDatabases &server, const QString &company, const QString &restore,
                                       QString *error, QString *notice)
{
    notice->clear();
    const QString staging = RestoreMark::stagingName(company, restore);
    const QString aside = RestoreMark::asideName(company, restore);
    bool replaced = false;
    {
        tiz::db::Transaction transaction(server.connection());
        // The catalogue is asked only once the transaction has begun; otherwise the swap fails
        // with the connection's error.
        const std::optional<bool> exists = transaction.isActive() ? server.exists(company) : std::nullopt;
        if (!exists) {
            *error = server.lastError();
            return Outcome::Failed;
        }
        // Without a company of that name there is nothing to set aside or drop later, and the
        // staging database simply takes the name.
        replaced = *exists;
        if (replaced
            && (!server.rename(company, aside)
                || !RestoreMark::put(server.connection(), aside,
                                     RestoreMark::text(RestoreMark::Kind::Replaced, restore, aside, company)))) {
            *error = server.lastError();
            // The server's words said in the user's, where they are known.
            transaction.rollback();
            const QString blocking = blocker(server, company, true);
            if (!blocking.isEmpty())
                *error = blocking;
            return Outcome::Failed;
        }
        if (stopsAt(RestoreStop::Step::RenamedAside, server))
            return Outcome::Stopped;
        // Nothing is committed between the rename aside and this: a stop
        // here leaves the company under its name.
        if (stopsAt(RestoreStop::Step::TakingName, server))
            return Outcome::Stopped;
        // The mark is put in the same transaction as the rename, so the commit makes both take
        // effect together.
        if (!server.rename(staging, company) || !RestoreMark::put(server.connection(), company, QString())
            || !transaction.commit()) {
            *error = server.lastError();
            const QString blocking = blocker(server, company, true);
            if (!blocking.isEmpty())
                *error = blocking;
            return Outcome::Failed;
        }
    }
    // Past the commit, the restored company holds its name; a stop here leaves only the aside
    // database undropped.
    if (stopsAt(RestoreStop::Step::InPlace, server))
        return Outcome::Stopped;
    // A failed drop still ends in Done: the restored company is in place, and the notice says
    // where the old one remains.
    if (replaced && !server.drop(aside))
        *notice = QStringLiteral("The company as it was before the restore is kept as the database %1, which could "
                                 "not be dropped (%2). A user who may drop it can do so.")
                      .arg(aside, server.lastError());
    return Outcome::Done;
}

QString CompanySwap::blocker(ServerDatabases &server, const QString &company, bool countSessions)
{
    tiz::db::Connection &connection = server.connection();
    // Sessions of programs only: the server's own workers (autovacuum) come
    // and go in a company by themselves and are no clerk to close.
    tiz::db::Statement query = connection.prepare(
        QStringLiteral("SELECT CAST(pg_get_userbyid(d.datdba) AS text), "
                       "CAST(pg_has_role(d.datdba, 'USAGE') OR r.rolsuper AS integer), "
                       "(SELECT COUNT(*) FROM pg_stat_activity a WHERE a.datid = d.oid AND a.pid <> pg_backend_pid()"
                       " AND a.backend_type = 'client backend') "
                       "FROM pg_database d, pg_roles r WHERE d.datname = ? AND r.rolname = CURRENT_USER"),
        tiz::db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec({ tiz::Value(company) }) || !query.next())
        return {}; // no such company, or nothing known: the server's words stand
    const QString owner = query.value(0).toText();
    // True when the signed-in role may act as the owner's role (USAGE on it) or is a superuser.
    const bool mayReplace = query.value(1).toInteger() != 0;
    const qint64 sessions = query.value(2).toInteger();
    if (!mayReplace)
        return QStringLiteral("The company %1 belongs to the user %2 of the server, and only that user (or one who "
                              "acts for it) may replace it. Restore it signed in as %2.")
            .arg(company, owner);
    // With 1 session the sentence reads "1 session", and with 3 it reads "3 sessions"; without
    // countSessions, only the owner check can block.
    if (countSessions && sessions > 0)
        return QStringLiteral("The company %1 is open elsewhere (%2 %3 on the server): another clerk works in it, or "
                              "another restore of it is running. Close the program there, then restore again.")
            .arg(company)
            .arg(sessions)
            .arg(sessions == 1 ? QStringLiteral("session") : QStringLiteral("sessions"));
    return {};
}

} // namespace Module1
