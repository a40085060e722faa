#pragma once

#include "exchange/sheetimport/workbookcells.h"

namespace tiz::sheetimport {

// Reads an OpenDocument spreadsheet (.ods) into cells: the tables in order,
// each cell by its value type (float, percentage and currency as numbers,
// date, time, boolean, string) from its stored value, repeated rows and
// columns laid out. A formula cell gives the result the file stores with
// it; one stored without a result is kept as its formula, marked as having
// none. False with a message naming the file when it cannot be read.
bool readOdsCells(const QString &path, WorkbookCells &cells, QString *error);

}  // namespace tiz::sheetimport
