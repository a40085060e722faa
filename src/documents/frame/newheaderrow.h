#pragma once

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

// Adds the header row of a new document: numbers and switches start at 0
// (never Null, which the totals and the lists would read as missing) and the
// date is today.
void addNewHeaderRow(db::Recordset &rs);

}  // namespace tiz::documents
