#include "core/database/serverrestore/companyswap.h"

#include "core/database/serverdatabases.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace Module1 {

namespace {

    std::function<bool(CompanySwap::Step)> &installedStop()
    {
        static std::function<bool(CompanySwap::Step)> stop;
        return stop;
    }

    bool stopsAt(CompanySwap::Step step, ServerDatabases &server)
    {
        if (!installedStop() || !installedStop()(step))
            return false;
        // As a killed program: the server ends the session's transaction.
        server.close();
        return true;
    }

} // namespace

QString CompanySwap::stagingName(const QString &company)
{
    return company.left(50) + QStringLiteral("_restoring");
}

QString CompanySwap::asideName(const QString &company)
{
    return company.left(50) + QStringLiteral("_replaced");
}

void CompanySwap::installStop(std::function<bool(Step)> stop)
{
    installedStop() = std::move(stop);
}

CompanySwap::Outcome CompanySwap::into(ServerDatabases &server, const QString &company, QString *error,
                                       QString *notice)
{
    notice->clear();
    const QString staging = stagingName(company);
    const QString aside = asideName(company);
    bool replaced = false;
    {
        tiz::db::Transaction transaction(server.connection());
        const std::optional<bool> exists = transaction.isActive() ? server.exists(company) : std::nullopt;
        if (!exists) {
            *error = server.lastError();
            return Outcome::Failed;
        }
        replaced = *exists;
        if (replaced && !server.rename(company, aside)) {
            *error = server.lastError();
            return Outcome::Failed;
        }
        if (stopsAt(Step::RenamedAside, server))
            return Outcome::Stopped;
        if (!server.rename(staging, company) || !transaction.commit()) {
            *error = server.lastError();
            return Outcome::Failed;
        }
    }
    if (stopsAt(Step::InPlace, server))
        return Outcome::Stopped;
    if (replaced && !server.drop(aside))
        *notice = QStringLiteral("The company as it was before the restore is kept as the database %1, which could "
                                 "not be dropped (%2). A user who may drop it can do so.")
                      .arg(aside, server.lastError());
    return Outcome::Done;
}

} // namespace Module1
