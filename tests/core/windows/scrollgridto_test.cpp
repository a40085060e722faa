/*
 * Checks that ScrollGridTo scrolls a table so that its current row sits a given number of pixels
 * below the viewport's top. It does this only when the row is above that place and a current row
 * exists.
 */
#include "core/windows/detaillines.h"

#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

TEST(ScrollGridTo, CurrentRowReturnsToItsFormerPlace)
{
    QStandardItemModel model(60, 2);
    QTableView grid;
    grid.setModel(&model);
    grid.resize(300, 300);
    grid.show();
    const int row = 30;
    grid.setCurrentIndex(model.index(row, 0));
    grid.scrollTo(model.index(row, 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(grid.rowViewportPosition(row), 0);
    const int height = grid.rowHeight(row);

    // Row 30 starts at the top, so asking for 3 row heights moves its top to 3 × height.
    Module1::ScrollGridTo(&grid, 3 * height);
    EXPECT_EQ(grid.rowViewportPosition(row), 3 * height);

    // Already at or below the place: nothing moves.
    Module1::ScrollGridTo(&grid, height);
    EXPECT_EQ(grid.rowViewportPosition(row), 3 * height);

    // No current row: nothing happens.
    grid.setCurrentIndex(QModelIndex());
    Module1::ScrollGridTo(&grid, 10 * height);
    EXPECT_EQ(grid.rowViewportPosition(row), 3 * height);
}
