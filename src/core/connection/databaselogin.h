#pragma once

#include <QString>

namespace Module1 {

// Asks for the administrator or user login of a database whose company row
// holds an administrator password. True when the login succeeded.
bool AskDatabaseLogin(const QString &adminName, const QString &adminPassword);

} // namespace Module1
