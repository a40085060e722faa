#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

// The connection to the company database and its twin to the database of a
// sibling edition while its data is imported.
namespace Module1 {

// Null while closed.
extern std::unique_ptr<tiz::db::Connection> gConnection;
// gConnectionString as it was before the open replaced it by the string the
// connection reports.
extern QString gPrevConnectionString;
extern std::unique_ptr<tiz::db::Connection> gSourceConnection;
extern QString gSourceConnectionString;

// Opens gConnection on gConnectionString when it is closed (then also brings
// the database to this program's version and builds the money and price
// formats), opens it anew when the setting changed, and otherwise does
// nothing. True when gConnection is open afterwards; after a failure the
// engine's errors and "Not connect with Database" are shown and gConnection
// is null.
bool OpenConnection();
// The same for gSourceConnection on gSourceConnectionString, without the
// upgrade, the caption and the company values.
bool OpenSourceConnection();
// Closes and releases gConnection.
void CloseConnection();

// Lists the provider errors of gConnection / of a connection.
void ShowAdoErrors();
void ShowConnectionErrors(const tiz::db::Connection &connection);

// Writes the fixed rows and the starting lookup entries of a new database
// through gConnection, in one transaction. False after a failure, whose
// reason is in gConnection's error list.
bool AddDefaultLookups();

} // namespace Module1
