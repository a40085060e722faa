/*
 * Opens the benchmark companies that are generated once per size, on SQLite as a file or on
 * PostgreSQL as a server database. Each connection is kept in a static map under the company's
 * label for the rest of the run. benchEngines decides which engines a run covers, and sampleItems
 * picks item keys spread over a company's items.
 */
#include "support/benchcompanies.h"

#include "platform/db/connection.h"
#include "support/generatedcompany.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace tiz::bench {

QString GeneratedCompany::label() const
{
    // A PostgreSQL company of a size named div10 gives "pg/div10"; any other engine gets the
    // "sqlite/" prefix.
    return (engine == db::Engine::Postgres ? QStringLiteral("pg/") : QStringLiteral("sqlite/")) + size.name;
}

db::Connection *openGeneratedCompany(const GeneratedCompany &company, QString *problem)
{
    static std::map<QString, std::unique_ptr<db::Connection>> connections;
    // operator[] makes an empty slot for a new label, and a failed open resets it below, so the
    // next call for that company tries again.
    auto &connection = connections[company.label()];
    if (connection)
        return connection.get();
    std::optional<db::ConnectionParameters> parameters;
    if (company.engine == db::Engine::Sqlite) {
        const QString path = generatedCompanyFile(company.size, problem);
        if (!path.isEmpty()) {
            parameters = db::ConnectionParameters::sqliteFile(path);
            // The file size is shifted right by 20 bits, so a file of 3,500,000 bytes is reported
            // as 3 MB.
            benchmark::AddCustomContext(("file " + company.label()).toStdString(),
                QStringLiteral("%1 (%2 MB)").arg(path).arg(QFileInfo(path).size() >> 20).toStdString());
        }
    } else {
        parameters = generatedCompanyOnServer(company.size, problem);
    }
    if (!parameters)
        return nullptr;
    connection = std::make_unique<db::Connection>();
    if (!connection->open(*parameters)) {
        *problem = connection->errors().value(0).description;
        connection.reset();
        return nullptr;
    }
    return connection.get();
}

std::vector<db::Engine> benchEngines()
{
    std::vector<db::Engine> engines { db::Engine::Sqlite };
    if (!qEnvironmentVariable("TIZ_PG_HOST").isEmpty())
        engines.push_back(db::Engine::Postgres);
    return engines;
}

std::vector<int> sampleItems(const CompanySize &size, int count)
{
    std::vector<int> keys;
    for (int i = 1; i <= count; ++i)
        keys.push_back(int((std::int64_t(i) * 99991) % size.items) + 1);
    return keys;
}

} // namespace tiz::bench
