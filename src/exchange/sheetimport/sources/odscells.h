#pragma once

#include "exchange/sheetimport/sources/workbookcells.h"

namespace tiz::sheetimport {

// Reads an OpenDocument spreadsheet (.ods) into cells: the tables in order,
// each cell by its value type (float, percentage and currency as numbers,
// date, time, boolean, string) from its stored value, repeated rows and
// columns laid out once counted against the most cells a sheet may hold. A
// formula cell gives the result the file stores with it (an empty paragraph
// alone is an empty text result); one stored without a result, or with an
// error, is kept as its formula or error text, marked as such. False with a
// message naming the file and the reason when it cannot be read.
bool readOdsCells(const QString &path, WorkbookCells &cells, QString *error);

}  // namespace tiz::sheetimport
