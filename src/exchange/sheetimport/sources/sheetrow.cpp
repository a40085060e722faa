/*
 * Keeps a row as a vector of (column, value) pairs sorted by column, holding only non-empty
 * values. Lookups find a column by binary search. `set` appends when the column lies past the last
 * one held; otherwise it inserts, replaces or erases in place, so the order holds after every
 * call.
 */
#include "exchange/sheetimport/sources/sheetrow.h"

#include <algorithm>

namespace tiz::sheetimport {

namespace {

// The comparator `lower_bound` needs: it puts a cell before a column number when the cell's column
// is smaller, so the search stops at the first cell at or past that column.
bool sheetRowColumnBefore(const SheetRow::Cell &cell, std::size_t column)
{
    return cell.first < column;
}

}  // namespace

SheetRow::SheetRow(std::vector<Value> values)
{
    // One block of the filled cells' size, not one grown cell by cell.
    m_cells.reserve(std::size_t(std::count_if(values.begin(), values.end(), [](const Value &value) {
        return !value.isEmpty();
    })));
    for (std::size_t c = 0; c < values.size(); ++c)
        if (!values[c].isEmpty())
            m_cells.emplace_back(c, std::move(values[c]));
}

const Value &SheetRow::operator[](std::size_t column) const
{
    // A column the row does not hold returns this one static Empty, so the reference stays valid
    // after the call.
    static const Value blank;
    const auto found = std::lower_bound(m_cells.begin(), m_cells.end(), column, sheetRowColumnBefore);
    return found != m_cells.end() && found->first == column ? found->second : blank;
}

void SheetRow::set(std::size_t column, Value value)
{
    // Readers fill a row from left to right: that step is an append.
    if (m_cells.empty() || m_cells.back().first < column) {
        // An Empty value past the last held column has nothing to clear, so nothing is stored.
        if (!value.isEmpty())
            m_cells.emplace_back(column, std::move(value));
        return;
    }
    const auto found = std::lower_bound(m_cells.begin(), m_cells.end(), column, sheetRowColumnBefore);
    // With cells at columns 2 and 5, `set(5, Empty)` erases the second cell, and `set(5, v)`
    // replaces its value in place.
    if (found != m_cells.end() && found->first == column) {
        if (value.isEmpty())
            m_cells.erase(found);
        else
            found->second = std::move(value);
    } else if (!value.isEmpty()) {
        // `set(3, v)` lands here with `found` at column 5 and inserts before it, keeping the
        // columns ascending.
        m_cells.emplace(found, column, std::move(value));
    }
}

}  // namespace tiz::sheetimport
