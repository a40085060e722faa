#pragma once

#include "exchange/sheetimport/sources/workbookcells.h"

namespace tiz::sheetimport {

// Reads an Office Open XML workbook (.xlsx) into cells: the sheets in
// workbook order, shared and inline strings, numbers, booleans, ISO dates,
// and the number formats that tell dates. Part names may be relative or
// absolute, as different writers give them, never outside the package. A
// formula without its result (an empty value, as openpyxl writes them), an
// error and a value that does not read as its type are kept marked as such.
// False with a message naming the file and the reason when the package
// cannot be read or a row's number is not one.
bool readXlsxCells(const QString &path, WorkbookCells &cells, QString *error);

}  // namespace tiz::sheetimport
