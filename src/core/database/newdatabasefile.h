#pragma once

#include <QString>

namespace Module1 {

class DatabaseCommandHost;

// The two forms of "new database file": the current one ("&New Database
// File", from Ginvent.ddb) and the older-format one (from Invent.ddb).
enum class NewFileKind { Current, OlderFormat };

// Copies the template database to a chosen path and makes the copy the
// current database. The template itself is never chosen as the new file;
// a missing template is reported.
void NewDatabaseFile(DatabaseCommandHost &host, NewFileKind kind = NewFileKind::Current);

// The copying and opening part of it: the template copied to a chosen path
// (the copy is complete before the open database closes), then opened. The
// new file's path, or empty when the command ended (cancelled, refused or
// failed, each failure reported).
QString MakeDatabaseFileFromTemplate(DatabaseCommandHost &host, NewFileKind kind = NewFileKind::Current);

} // namespace Module1
