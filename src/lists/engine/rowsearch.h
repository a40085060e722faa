#pragma once

#include <QString>

namespace tiz::db {
class Recordset;
}

namespace tiz::lists {

// What the lists' Find compares of a cell: small integer, integer, single
// and double columns in their "0.00" form, everything else as its plain text.
QString findText(const db::Recordset &rows, int row, int column);

} // namespace tiz::lists
