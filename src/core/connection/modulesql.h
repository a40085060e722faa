#pragma once

#include <QString>
#include <QStringList>

namespace tiz::db {
class Connection;
}

namespace ModuleSQL {

// Brings the database of gConnection to this program's version: adds the
// company row when there is none, re-creates TransferReport for databases of
// version 1.0.1 or older, and stores this program's version. A failure other
// than in the view step is shown and the open goes on (True); a failed view
// step returns False with the reason in gConnection's error list.
bool UpgradeDatabase();

// The views that the update of old database files re-creates.
const QStringList &OldDatabaseViews();
// Re-creates those views from this program's texts, in one transaction; the
// same views after any number of runs. False with one line per failure.
bool UpdateOldDatabaseViews(tiz::db::Connection &connection, QStringList *failures);
// The update command: opens the database, re-creates the views and says
// "Successful Database Update" only when every view was re-created.
void UpdateOldDatabase();

// True when the connection's database holds a base table of that name.
bool TableExists(const QString &name, tiz::db::Connection *connection);

} // namespace ModuleSQL
