#pragma once

#include <QString>

namespace tiz::grid {
class GridView;
}

// Column widths and row heights of the data grids, kept from one run to the
// next in InventGr.ini in the application folder, one section per grid name.
namespace Module1 {

// The grid-layout file: InventGr.ini in the application folder.
QString GridLayoutPath();
// Writes "Column<i>" (twips) for every visible column and "RowHeight".
bool SaveGridLayout(const tiz::grid::GridView &grid, const QString &gridName);
// Applies the saved widths and row height; anything not saved, or saved as
// something other than a number, keeps its current value.
void LoadGridLayout(tiz::grid::GridView &grid, const QString &gridName);

}  // namespace Module1
