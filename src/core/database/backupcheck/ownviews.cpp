#include "core/database/backupcheck/ownviews.h"

#include "db/viewrecreator.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"

namespace Module1 {

bool OwnViews::makeAgain(tiz::db::Connection &restored, QString *error)
{
    QStringList names;
    for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(restored.engine()))
        names << view.name;
    tiz::schema::ViewRecreator views(restored);
    if (views.recreate(names))
        return true;
    *error = QStringLiteral("The views of the restored database could not be made: ")
        + views.failures().join(QLatin1Char('\n'));
    return false;
}

} // namespace Module1
