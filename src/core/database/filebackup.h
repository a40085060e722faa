#pragma once

namespace Module1 {

class DatabaseCommandHost;

// "&Database file" under "&Backup": the current database file, copied
// consistently while it stays open, into a zip archive of one entry. The
// main window's docked entry is left as it is.
void BackupDatabaseFile(DatabaseCommandHost &host);
// "Database file" under "&Restore": the database file of an archive written
// to a chosen path. The current database stays open until the restored file
// has been extracted and checked.
void RestoreDatabaseFile(DatabaseCommandHost &host);

} // namespace Module1
