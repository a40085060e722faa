#pragma once

#include <QString>
#include <span>

namespace tiz::bench {

// A company database file (tables, views and fixed rows) in a temporary
// folder kept for the run, with `rows` (SQL statements) run in one
// transaction; made on the first call for `fileName`. On failure the path is
// empty, `problem` says why, and no half-made file is left for a later call
// to take as made.
QString companyFile(const QString &fileName, std::span<const char *const> rows, QString *problem);

}  // namespace tiz::bench
