#pragma once

struct sqlite3;

namespace tiz::db {

// Case rules of the database file for every letter, not only A to Z: the
// NOCASE collation, LIKE, lower() and upper() are replaced per connection so
// that "ИВАНОВ" equals "иванов" as it does on the server (citext).
class SqliteUnicode
{
public:
    static bool install(sqlite3 *handle);
};

}  // namespace tiz::db
