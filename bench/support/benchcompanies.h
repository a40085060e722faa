#pragma once

#include "platform/db/engine.h"
#include "support/companysize.h"

#include <QString>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::bench {

// A generated company on one engine.
struct GeneratedCompany
{
    db::Engine engine;
    CompanySize size;
    // "sqlite/full", "pg/div10"
    QString label() const;
};

// One open connection per generated company for the whole run, made on
// first use; null with the reason in `problem` when it cannot be had.
db::Connection *openGeneratedCompany(const GeneratedCompany &company, QString *problem);

// The engines this run reaches: SQLite, and PostgreSQL when TIZ_PG_HOST is set.
std::vector<db::Engine> benchEngines();

// Items spread over the whole list, the same at every run.
std::vector<int> sampleItems(const CompanySize &size, int count);

} // namespace tiz::bench
