#pragma once

#include "support/queryresult.h"

#include <QString>

namespace tiz::db {
class Connection;
class Recordset;
} // namespace tiz::db

namespace tiz::bench {

// Every row a list's rowset holds (all read first), for the row-for-row check
// against a yardstick's QueryResult.
QueryResult rowsOf(db::Recordset &rows);

// The seconds taken to run `sql` and step its first `count` rows, as a list
// reads its first screen.
double readFirstRows(db::Connection &connection, const QString &sql, int count);

} // namespace tiz::bench
