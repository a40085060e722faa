#pragma once

#include <QString>

namespace tiz::db {
class Recordset;
}

namespace tiz::modFunctions {

// The 0-based index of the column whose name, blanks trimmed, equals `name`
// trimmed, letter case included; -1 when there is none, no record set or
// the name is blank.
int FieldIndex(const db::Recordset *recordset, const QString &name);

}  // namespace tiz::modFunctions
