#pragma once

#include "platform/db/value.h"

#include <QStringList>
#include <vector>

namespace tiz::sheetimport {

// The rows of one sheet or text file as read: the column names, and per
// row its values and where it stood in the file (the line of a text file
// where the row begins, or the sheet row counted from 1), so that a report
// can point at the cell.
struct SheetTable
{
    QStringList columns;
    std::vector<std::vector<Value>> rows;
    std::vector<int> rowNumbers;

    void addRow(std::vector<Value> values, int rowNumber)
    {
        rows.push_back(std::move(values));
        rowNumbers.push_back(rowNumber);
    }
};

}  // namespace tiz::sheetimport
