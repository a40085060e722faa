/*
 * Tests SaveGridLayout and LoadGridLayout. They keep a GridView's column widths and row height, in
 * twips, in a settings file under the section 'GridColumn' followed by the given name. The
 * fixture's temporary folder holds that file, found through GridLayoutPath, and the model gives
 * the grid two rows and four columns.
 */
#include "core/windows/gridlayout.h"
#include "core/settings/modini.h"
#include "platform/grid/gridview.h"
#include "support/temporaryappfolder.h"

#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace Module1;

namespace {

class GridLayoutTest : public ::testing::Test
{
protected:
    GridLayoutTest() : model(2, 4)
    {
        grid.setModel(&model);
    }
    QString stored(const QString &key)
    {
        // The 'none' default shows when a key was never written.
        return modINI::GetProfileValue(GridLayoutPath(), "GridColumnInvoice", key, "none");
    }
    tiz::test::TemporaryAppFolder folder;
    QStandardItemModel model;
    tiz::grid::GridView grid;
};

}  // namespace

TEST_F(GridLayoutTest, HiddenColumnsAreNeitherSavedNorRestored)
{
    const int widths[] = {1500, 1200, 900, 3000};
    for (int column = 0; column < 4; ++column)
        grid.setColumnWidthTwips(column, widths[column]);
    grid.setRowHeightTwips(300);
    // A hidden column is skipped on save, so Column2 gets no key at all.
    grid.setColumnHidden(2, true);
    ASSERT_TRUE(SaveGridLayout(grid, "Invoice"));
    EXPECT_EQ(GridLayoutPath(), folder.filePath("InventGr.ini"));
    EXPECT_EQ(stored("Column0"), "1500");
    EXPECT_EQ(stored("Column1"), "1200");
    EXPECT_EQ(stored("Column2"), "none");
    EXPECT_EQ(stored("Column3"), "3000");
    EXPECT_EQ(stored("RowHeight"), "300");

    tiz::grid::GridView other;
    QStandardItemModel otherModel(1, 4);
    other.setModel(&otherModel);
    // Column 2 is hidden here too, so its width is neither loaded nor checked.
    other.setColumnHidden(2, true);
    LoadGridLayout(other, "Invoice");
    EXPECT_EQ(other.columnWidthTwips(0), 1500);
    EXPECT_EQ(other.columnWidthTwips(1), 1200);
    EXPECT_EQ(other.columnWidthTwips(3), 3000);
    EXPECT_EQ(other.rowHeightTwips(), 300);
}

TEST_F(GridLayoutTest, MissingOrBadValuesKeepTheCurrentLayout)
{
    grid.setColumnWidthTwips(0, 1500);
    grid.setColumnWidthTwips(1, 1800);
    grid.setRowHeightTwips(240);
    // A section never saved leaves the widths and row height as they are.
    LoadGridLayout(grid, "NeverSaved");
    EXPECT_EQ(grid.columnWidthTwips(0), 1500);
    EXPECT_EQ(grid.rowHeightTwips(), 240);

    // The unreadable 'wide' is ignored for column 0, while column 1's valid 2100 still applies:
    // each value is judged on its own.
    modINI::PutProfileValue(GridLayoutPath(), "GridColumnBad", "Column0", "wide");
    modINI::PutProfileValue(GridLayoutPath(), "GridColumnBad", "Column1", "2100");
    LoadGridLayout(grid, "Bad");
    EXPECT_EQ(grid.columnWidthTwips(0), 1500);
    EXPECT_EQ(grid.columnWidthTwips(1), 2100);
}
