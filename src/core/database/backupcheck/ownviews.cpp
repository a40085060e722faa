#include "core/database/backupcheck/ownviews.h"

#include "db/upgrade/viewrecreator.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QHash>
#include <optional>

namespace Module1 {

namespace {

    // The text each view of a database file was made with, by name. A
    // server keeps no such text: there the restore has made no view.
    std::optional<QHash<QString, QString>> storedTexts(tiz::db::Connection &restored)
    {
        QHash<QString, QString> texts;
        if (restored.engine() != tiz::db::Engine::Sqlite)
            return texts;
        tiz::db::Statement query = restored.prepare(
            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"),
            tiz::db::Connection::StatementUse::Once);
        if (!query.isValid() || !query.exec())
            return std::nullopt;
        while (query.next())
            texts.insert(query.value(0).toText().toLower(), query.value(1).toText());
        if (query.failed())
            return std::nullopt;
        return texts;
    }

} // namespace

bool OwnViews::makeAgain(tiz::db::Connection &restored, QString *error)
{
    const std::optional<QHash<QString, QString>> stored = storedTexts(restored);
    if (!stored) {
        *error = QStringLiteral("The views of the restored database cannot be read: ")
            + tiz::errorDescriptions(restored.errors());
        return false;
    }
    // A view already made with the program's text stays as it is, so that a
    // backup of this build is restored byte for byte.
    QStringList names;
    for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(restored.engine()))
        if (stored->value(view.name.toLower()) != view.sql)
            names << view.name;
    if (names.isEmpty())
        return true;
    tiz::schema::ViewRecreator views(restored);
    if (views.recreate(names))
        return true;
    *error = QStringLiteral("The views of the restored database could not be made: ")
        + views.failures().join(QLatin1Char('\n'));
    return false;
}

} // namespace Module1
