#pragma once

#include <QString>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// Asks for the administrator or user login of the database `database`,
// whose company row holds an administrator password (stored as a hash).
// `forMainWindow`: the company database, whose login sets the rights of the
// main window. True when the login succeeded.
bool AskDatabaseLogin(tiz::db::Connection &database, const QString &adminName,
    const QString &adminPassword, bool forMainWindow);

} // namespace Module1
