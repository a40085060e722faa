#pragma once

#include "platform/db/connectionparameters.h"
#include "support/companysize.h"

#include <QString>
#include <optional>

namespace tiz::bench {

// Generated companies kept between benchmark runs, keyed by size and by a
// hash of this build's schema (tables, indexes, views) and rows, so a run
// makes one only when either changed.

// A database file in the system's temporary folder ("tiz-company/…"), made
// when missing. Empty, with the reason in `problem`, on failure (no half-made
// file is left).
QString generatedCompanyFile(const CompanySize &size, QString *problem);

// A database on the PostgreSQL server of TIZ_PG_HOST/TIZ_PG_PORT (the one
// ./test.sh starts), made when missing. Nothing when no server is named or
// the making failed (reason in `problem`).
std::optional<db::ConnectionParameters> generatedCompanyOnServer(const CompanySize &size, QString *problem);

// The hash of the schema and the generator's rows, as hex text.
QString generatedSchemaHash();

} // namespace tiz::bench
