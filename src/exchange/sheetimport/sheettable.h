#pragma once

#include "platform/db/value.h"

#include <QStringList>
#include <map>
#include <utility>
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
    // Cells whose value could not be read (a formula the file holds no
    // result of), by (row, column) of rows, with the reason: such a row is
    // refused, never imported with an empty value in their place.
    std::map<std::pair<std::size_t, std::size_t>, QString> unreadable;

    void addRow(std::vector<Value> values, int rowNumber)
    {
        rows.push_back(std::move(values));
        rowNumbers.push_back(rowNumber);
    }
    // Why the cell cannot be read; "" when it can.
    QString unreadableReason(std::size_t row, std::size_t column) const
    {
        const auto found = unreadable.find({ row, column });
        return found == unreadable.end() ? QString() : found->second;
    }
};

}  // namespace tiz::sheetimport
