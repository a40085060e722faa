#pragma once

#include <QStringList>
#include <optional>

namespace tiz::db {
class Connection;
}
namespace tiz::schema {
class PresentColumns;
}

namespace Module1 {

// What a restored database holds that the program does not make: tables,
// views, indexes and columns the schema does not describe, and any
// trigger, rule, policy, function, operator, cast or type of its own, or a
// setting stored with the database. Such a thing would stay in
// the company once restored (a trigger would act at every save), so a
// restore refuses a database that holds one. A database file is judged
// entry by entry against what the schema makes (FileCatalogueCheck); a
// server's catalogue by the names in it, its tables having been made by
// the program itself from a dump's rows.
class ForeignObjects
{
public:
    // Each one in words ("the trigger wipe on Invoice"), in catalogue
    // order; no value when the catalogue cannot be read. The columns are
    // judged from `schemaColumns`, those of the schema's tables as read
    // (PresentColumns::ofSchemaTables), which the caller reads once for
    // its own checks too.
    static std::optional<QStringList> of(tiz::db::Connection &connection,
                                         const tiz::schema::PresentColumns &schemaColumns);
};

} // namespace Module1
