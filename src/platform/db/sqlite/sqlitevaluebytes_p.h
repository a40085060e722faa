#pragma once

struct sqlite3;

namespace tiz::db {

// tiz_value_bytes(table, column, rowid): the bytes a text or binary value
// of a table's row holds, read from the row's record without reading the
// value (SQLite's length() reads a text whole and counts its characters up
// to its first NUL); NULL for a value of another kind, or no such row.
class SqliteValueBytes
{
public:
    static bool install(sqlite3 *handle);
};

}  // namespace tiz::db
