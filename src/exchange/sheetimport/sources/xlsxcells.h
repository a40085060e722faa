#pragma once

#include "exchange/sheetimport/sources/workbookcells.h"

namespace tiz::sheetimport {

// Reads an Office Open XML workbook (.xlsx) into cells: the sheets in
// workbook order, shared and inline strings, numbers, booleans, and the
// number formats that tell dates. Part names may be relative or absolute,
// as different writers give them, never outside the package. A formula
// without its result (an empty value, as openpyxl writes them) and an error
// are kept marked as such. False with a message naming the file and the
// reason when the package cannot be read.
bool readXlsxCells(const QString &path, WorkbookCells &cells, QString *error);

}  // namespace tiz::sheetimport
