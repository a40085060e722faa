#pragma once

#include <QString>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// Whether a database restored from a backup is a company database that this
// program can open: every base table of the schema with every column the
// schema gives it (a user's own extra columns are allowed), a company row,
// and a schema version that reads as one and is no newer than the program's
// (older ones are upgraded when opened). Asked before the current database
// is touched.
class CompanyDatabaseCheck
{
public:
    // The empty text when it is one; otherwise what is missing, in a
    // sentence for the user. A failed read is reported as such.
    static QString problem(tiz::db::Connection &connection);
};

} // namespace Module1
