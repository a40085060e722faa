#pragma once

namespace Module1 {

class DatabaseCommandHost;

// The two forms of "new database file": the current one ("&New Database
// File", from Ginvent.ddb) and the older-format one (from Invent.ddb).
enum class NewFileKind { Current, OlderFormat };

// Copies the template database to a chosen path and makes the copy the
// current database. The template itself is never chosen as the new file;
// a missing template is reported.
void NewDatabaseFile(DatabaseCommandHost &host, NewFileKind kind = NewFileKind::Current);

} // namespace Module1
