#pragma once

#include "platform/db/value.h"

#include <QString>

namespace tiz::db {

class Recordset;

// The current row's column was written by another statement of this
// program (a value the row's table keeps from other tables, stored by the
// write that changed them): the row takes `stored` as read, so that its own
// write neither reports a conflict nor writes the old value back. An edit of
// that column is kept; otherwise the row shows `stored`. False (with the
// reason on the connection) without a current stored row or such a column.
bool takeStoredValue(Recordset &rows, const QString &column, const Value &stored);

// Another user stored the current row's column as `stored` since it was
// read, and the user is to store what the row holds over it: the row keeps
// its value and takes `stored` as read, so that its next write stores the
// value where it differs from `stored` and is refused should the column
// change again meanwhile. False as takeStoredValue.
bool takeAsRead(Recordset &rows, const QString &column, const Value &stored);

}  // namespace tiz::db
