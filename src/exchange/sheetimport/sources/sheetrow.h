#pragma once

#include "platform/db/value.h"

#include <utility>
#include <vector>

namespace tiz::sheetimport {

// One row of a sheet as read: only its filled cells, by column. A sheet
// with one cell far out (column XFD) costs what it holds, not its width;
// a cell the row does not hold reads as Empty.
class SheetRow
{
public:
    using Cell = std::pair<std::size_t, Value>;

    SheetRow() = default;
    // A row given whole, blank cells included (a text file's line).
    SheetRow(std::vector<Value> values);  // not explicit: rows built whole are added as before

    const Value &operator[](std::size_t column) const;
    // Room for that many filled cells.
    void reserve(std::size_t cells) { m_cells.reserve(cells); }
    // Sets one cell; Empty clears it.
    void set(std::size_t column, Value value);
    // One past the last column that holds a value.
    std::size_t size() const { return m_cells.empty() ? 0 : m_cells.back().first + 1; }
    // The filled cells, by column ascending.
    const std::vector<Cell> &cells() const { return m_cells; }

private:
    std::vector<Cell> m_cells;
};

}  // namespace tiz::sheetimport
