#pragma once

#include <QStringList>

namespace tiz::sheetimport {

// The column names a workbook's first row gives: a blank one becomes "F"
// and its column number counted from 1 (as spreadsheet drivers name them),
// and a name met again gets the lowest number that makes it unique
// ("Price", "Price1").
QStringList uniqueColumnNames(const QStringList &firstRow);

}  // namespace tiz::sheetimport
