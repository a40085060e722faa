#pragma once

#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
struct ConnectionParameters;
}

namespace tiz::previousdb {

// "Load from Database file": the user picks a previous database file (not
// the one in use) and its lists are imported into `destination`. True when
// the import ran to its end.
bool LoadFromDatabaseFile(db::Connection &destination);

// "Load from MS SQL database": the server login dialog in its "Old" mode
// names the previous server database, whose lists are imported. True when
// the import ran to its end; a cancelled login does nothing.
bool LoadFromServerDatabase(db::Connection &destination);

// Whether `chosen` is the database file that section InventoryMain names
// (as stored, between apostrophes or not), compared as files: a relative
// form or a symbolic link of the same file is the same file.
bool IsCurrentDatabaseFile(const QString &chosen);

// The previous server database kept in section InventoryOld, as connection
// parameters; no value (with the reason in *problem) for an address that is
// not one.
std::optional<db::ConnectionParameters> PreviousServerParameters(QString *problem);

} // namespace tiz::previousdb
