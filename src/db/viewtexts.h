#pragma once

#include "platform/db/engine.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ModuleSQL {

// One view of the company database: its name and the complete CREATE VIEW
// statement for one engine.
struct ViewText
{
    QString name;
    QString sql;
};

// Every view in creation order (a view only after the views it reads), in
// the SQL of `engine`. The database builder creates them after the tables.
QList<ViewText> viewTexts(tiz::db::Engine engine);

}  // namespace ModuleSQL
