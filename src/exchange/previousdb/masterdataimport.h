#pragma once

#include <QString>

namespace tiz::db {
class Connection;
struct ConnectionParameters;
}

namespace tiz::previousdb {

// Brings the lists of a previous database of this program (a database file,
// or a server database when `databaseType` is "2") into `destination`:
// checks the source's administrator login when it has one, copies the nine
// lists by name, offers the opening receipt of the source's stock and ends
// with "Successful downloading!". Reports only by message boxes. True when
// it ran to that end (the caller then selects the first navigation entry);
// false after a failure (shown) or a login that did not succeed. The source
// is only read.
bool ImportMasterData(db::Connection &destination, const db::ConnectionParameters &source,
    const QString &databaseType);

} // namespace tiz::previousdb
