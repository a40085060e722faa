/*
 * Lists the views that the update of old database files re-creates and re-creates them on a
 * connection through a ViewRecreator. It runs that as a command on the company connection,
 * reporting success or each failure in a message box, and it also answers whether a base table
 * exists.
 */
#include "core/connection/database.h"
#include "core/connection/modulesql.h"
#include "core/windows/waitcursor.h"
#include "db/upgrade/viewrecreator.h"
#include "platform/ui/dialogs.h"

namespace ModuleSQL {

const QStringList &OldDatabaseViews()
{
    static const QStringList names = {
        QStringLiteral("ReceivReport"),
        QStringLiteral("Stock"),
        QStringLiteral("CustomerBalance1"),
        QStringLiteral("VendorBalance1"),
        QStringLiteral("WorkOrderReport"),
        QStringLiteral("Profit"),
        QStringLiteral("TransferWarehouse"),
        QStringLiteral("TransferReport"),
    };
    return names;
}

bool UpdateOldDatabaseViews(tiz::db::Connection &connection, QStringList *failures)
{
    tiz::schema::ViewRecreator views(connection);
    const bool ok = views.recreate(OldDatabaseViews());
    // The failure lines are copied only when the caller asked for them; the result does not depend
    // on it.
    if (failures)
        *failures = views.failures();
    return ok;
}

void UpdateOldDatabase()
{
    QStringList failures;
    bool ok = false;
    {
        // The wait cursor is released at the end of this block, before either message box appears.
        Module1::WaitCursor wait;
        // The open reports its own failure.
        if (!Module1::OpenConnection())
            return;
        ok = UpdateOldDatabaseViews(*Module1::gConnection, &failures);
    }
    if (ok)
        tiz::ui::msgBox(QStringLiteral("Successful Database Update"));
    else
        tiz::ui::msgBox(
            QStringLiteral("The database was not updated:\n") + failures.join(QLatin1Char('\n')),
            tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
}

bool TableExists(const QString &name, tiz::db::Connection *connection)
{
    return connection && connection->hasTable(name);
}

} // namespace ModuleSQL
