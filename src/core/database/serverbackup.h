#pragma once

namespace Module1 {

class DatabaseCommandHost;

// "MS S&QL " under "&Backup": the server database dumped by pg_dump into a
// zip archive whose one entry is QuorlSQL.dat. The main window's docked
// entry is left as it is.
void BackupServerDatabase(DatabaseCommandHost &host);
// "MS S&QL " under "&Restore": the rows of the dump of an archive restored
// into the program's own schema (no statement of the dump is run). It is
// restored into a database of its own first; the named database is
// replaced only when that succeeded, so a failed restore leaves it as it
// was.
void RestoreServerDatabase(DatabaseCommandHost &host);

} // namespace Module1
