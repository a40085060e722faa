#pragma once

#include "exchange/sheetimport/workbookcells.h"

namespace tiz::sheetimport {

// Reads an Office Open XML workbook (.xlsx) into cells: the sheets in
// workbook order, shared and inline strings, numbers, booleans, and the
// number formats that tell dates. Part names may be relative or absolute,
// as different writers give them. False with a message naming the file
// when the package cannot be read.
bool readXlsxCells(const QString &path, WorkbookCells &cells, QString *error);

}  // namespace tiz::sheetimport
