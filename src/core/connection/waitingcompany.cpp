#include "core/connection/waitingcompany.h"

#include "core/connection/restoremark.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace Module1 {

namespace {

    // The first of `names` that is a database of the server; empty when
    // none is (or the catalogue cannot be read).
    QString firstPresent(tiz::db::Connection &server, const QStringList &names)
    {
        for (const QString &name : names) {
            tiz::db::Statement query = server.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                                                      tiz::db::Connection::StatementUse::Once);
            if (!query.isValid() || !query.exec({ tiz::Value(name) }) || !query.next())
                return {};
            if (query.value(0).toInteger() > 0)
                return name;
        }
        return {};
    }

} // namespace

QString WaitingCompany::sentence(const tiz::db::ConnectionParameters &company, const QString &maintenanceDatabase)
{
    if (company.engine != tiz::db::Engine::Postgres || company.database.isEmpty())
        return {};
    tiz::db::Connection server;
    if (!server.open(company.withDatabase(maintenanceDatabase)))
        return {};
    if (!firstPresent(server, { company.database }).isEmpty())
        return {};
    const std::optional<QList<RestoreMark>> marks = RestoreMark::on(server, company.database);
    for (const RestoreMark &mark : marks.value_or(QList<RestoreMark>())) {
        if (mark.kind == RestoreMark::Kind::Replaced)
            return QStringLiteral("The company %1 waits in the database %2, where a restore that was stopped kept it "
                                  "aside. Restore the company again: it is put back first.")
                .arg(company.database, mark.database);
        if (mark.kind == RestoreMark::Kind::Whole)
            return QStringLiteral("The company %1 waits in the database %2, restored whole by a restore that was "
                                  "stopped before the company took its name. Restore the company again: it is put in "
                                  "place first.")
                .arg(company.database, mark.database);
    }
    const std::optional<QStringList> unmarked = RestoreMark::unmarkedStaging(server, company.database);
    if (unmarked && !unmarked->isEmpty())
        return RestoreMark::unmarkedSentence(unmarked->first(), company.database)
            + QStringLiteral(" Restore the company %1 from its backup.").arg(company.database);
    // An earlier version named what it restored into, and the company it
    // replaced, by the company's first 50 characters; it marked neither, so
    // a database of that name may as well be a company of its own.
    const QString earlier = firstPresent(
        server, { company.database.left(50) + QStringLiteral("_restoring"), company.database.left(50) + QStringLiteral("_replaced") });
    if (earlier.isEmpty())
        return {};
    return QStringLiteral("The database %2 is on the server. An earlier version of the program gave that name to the "
                          "company %1 while it restored it, and a user may give it to a company of his own: open %2 to "
                          "see which it is. The company %1 can be restored from its backup.")
        .arg(company.database, earlier);
}

} // namespace Module1
