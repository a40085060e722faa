#include "core/connection/databaselogin.h"

#include "platform/ui/dialogs.h"

namespace Module1 {

bool AskDatabaseLogin(const QString &, const QString &)
{
    // This build has no login window: a protected database stays closed.
    tiz::ui::msgBox(QStringLiteral("This database asks for a login, and logging in is not "
                                   "available in this version. The database is not opened."),
        tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
    return false;
}

} // namespace Module1
