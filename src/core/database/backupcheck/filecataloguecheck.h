#pragma once

#include <QStringList>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// What the catalogue of a database file holds that the program does not
// make, each entry judged by its definition against the one the program's
// schema makes in a database of its own: a table by its text, column by
// column, with its constraints and options; an index by its text, so that
// its uniqueness, columns and condition count; a trigger never. SQLite's
// own tables are known by the fixed text SQLite writes for them, not by a
// name anyone can write. A view is judged by its name only: the restore
// replaces every view by the program's own text.
//
// Columns beside the schema's are left to the caller, which names them.
class FileCatalogueCheck
{
public:
    // Each in words ("the index IX_Customer_Sec on Customer"), in catalogue
    // order; no value when either catalogue cannot be read (the reason in
    // the connection's errors()).
    static std::optional<QStringList> foreignEntries(tiz::db::Connection &restored);
};

} // namespace Module1
