#pragma once

#include <QString>
#include <QStringList>

namespace tiz::db {
class Connection;
}

namespace ModuleSQL {

enum class UpgradeOutcome {
    Done,    // the open goes on (a failure was shown, or a step the company opens without stopped)
    Failed,  // the view step failed: the reason is in gConnection's error list
    Refused, // stopped at a step the company cannot open without: the user was told, the open is given up
};

// Brings the database of gConnection to this program's version: adds the
// company row when there is none, brings its views, columns, indexes and
// the data earlier versions stored otherwise up to date (the steps over
// whole tables under a window with a bar and Stop), and stores this
// program's version once every step is done.
UpgradeOutcome UpgradeDatabase();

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
