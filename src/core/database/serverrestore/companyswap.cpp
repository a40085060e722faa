#include "core/database/serverrestore/companyswap.h"

#include "core/connection/restoremark.h"
#include "core/database/serverdatabases.h"
#include "core/database/serverrestore/restorestop.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace Module1 {

namespace {

    bool stopsAt(RestoreStop::Step step, ServerDatabases &server)
    {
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
        const std::optional<bool> exists = transaction.isActive() ? server.exists(company) : std::nullopt;
        if (!exists) {
            *error = server.lastError();
            return Outcome::Failed;
        }
        replaced = *exists;
        if (replaced
            && (!server.rename(company, aside)
                || !RestoreMark::put(server.connection(), aside,
                                     RestoreMark::text(RestoreMark::Kind::Replaced, restore, company)))) {
            *error = server.lastError();
            return Outcome::Failed;
        }
        if (stopsAt(RestoreStop::Step::RenamedAside, server) || stopsAt(RestoreStop::Step::TakingName, server))
            return Outcome::Stopped;
        if (!server.rename(staging, company) || !RestoreMark::put(server.connection(), company, QString())
            || !transaction.commit()) {
            *error = server.lastError();
            return Outcome::Failed;
        }
    }
    if (stopsAt(RestoreStop::Step::InPlace, server))
        return Outcome::Stopped;
    if (replaced && !server.drop(aside))
        *notice = QStringLiteral("The company as it was before the restore is kept as the database %1, which could "
                                 "not be dropped (%2). A user who may drop it can do so.")
                      .arg(aside, server.lastError());
    return Outcome::Done;
}

} // namespace Module1
