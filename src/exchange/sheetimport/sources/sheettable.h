#pragma once

#include "exchange/sheetimport/sources/sheetrow.h"

#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace tiz::sheetimport {

// How much of a workbook the import reads. A shop's whole item list with
// every column fits many times over; a small file that claims more (a cell
// repeated over a million rows) is refused before it is laid out.
struct SheetLimits
{
    // The most filled cells one sheet may hold.
    std::size_t sheetCells = 4'000'000;
    // The most its sheets may hold together: they are read together, so
    // that many sheets each below the most of a sheet cannot add up to more
    // than the machine has.
    std::size_t workbookCells() const { return sheetCells / 2 * 3; }
};

// The rows of one sheet or text file as read: the column names, and per
// row its values and where it stood in the file (the line of a text file
// where the row begins, or the sheet row counted from 1), so that a report
// can point at the cell. Rows hold their filled cells only.
struct SheetTable
{
    QStringList columns;
    std::vector<SheetRow> rows;
    std::vector<int> rowNumbers;
    // Cells whose value could not be read (a formula the file holds no
    // result of, an error value, a value that does not read as its type),
    // by (row, column) of rows, with the reason: such a row is refused,
    // never imported with an empty value in their place.
    std::map<std::pair<std::size_t, std::size_t>, QString> unreadable;

    void addRow(SheetRow values, int rowNumber)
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
