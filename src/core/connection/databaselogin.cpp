/*
 * Passes the database login question on to frmLogin::Ask unchanged and returns its answer.
 */
#include "core/connection/databaselogin.h"

#include "core/login/frmlogin.h"

namespace Module1 {

bool AskDatabaseLogin(tiz::db::Connection &database, const QString &adminName,
    const QString &adminPassword, bool forMainWindow)
{
    return frmLogin::Ask(database, adminName, adminPassword, forMainWindow);
}

} // namespace Module1
