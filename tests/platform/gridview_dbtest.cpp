// What a user sees of a GridView: the current row stands out after any move
// of the rowset, a spare-width column fills the view, and a screen reader
// announces each cell with its column's heading.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridcelldelegate.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "support/testdatabase.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::grid;

namespace {

// Each test starts from a Line table of eight rows, read into a BatchOptimistic recordset and
// shown through a RecordsetModel in a GridView with 300-twip rows. A twip is 1/1440 inch, so at 96
// dpi these rows are 20 pixels high.
class GridViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        db::Connection &c = database.connection();
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Line (LineKey %1, Item varchar(30), Quantity double precision)")
                                  .arg(c.dialect().autoKeyType())));
        for (int i = 1; i <= 8; ++i)
            ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Line (Item, Quantity) VALUES (?, ?)"),
                                  { Value(QStringLiteral("Item %1").arg(i)), Value(i) }));
        // Ordered by key, row r of the model holds Item r+1 with quantity r+1, and the tests rely
        // on this: Item 6 is row 5, and cell (3, 2) shows 4.
        ASSERT_TRUE(lines.open(c, QStringLiteral("SELECT * FROM Line ORDER BY LineKey"), {}, db::LockType::BatchOptimistic));
        model.setRecordset(&lines);
        view.setRecordsetModel(&model);
        view.setRowHeightTwips(300);
        view.resize(500, 300);
    }

    // The colour in the middle of row `row`'s quantity cell, as drawn.
    QColor colourOfRow(int row)
    {
        // Column 2 is Quantity. The sample is taken 4 pixels in from the cell's right edge at its
        // middle height, so it lies inside the cell and not on its border.
        const QImage image = view.viewport()->grab().toImage();
        const QRect cell = view.visualRect(model.index(row, 2));
        return image.pixelColor(cell.right() - 4, cell.center().y());
    }

    // Members are built in this order and destroyed in reverse, so the view goes before the model
    // and the recordset before the database.
    test::TestDatabase database;
    db::Recordset lines;
    RecordsetModel model;
    GridView view;
};

// The grid lines the view fills itself are the lines Qt draws with its pen.
TEST_F(GridViewTest, TheGridLinesAreWhereQtDrawsThem)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto differingPixels = [](const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return a.width() * a.height() + 1;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return differing;
    };
    struct Case
    {
        const char *what;
        std::function<void()> setUp;
    };
    // The cases accumulate: later grabs keep the current row, the hidden column, the smaller
    // scrolled view and the right-to-left layout.
    const Case cases[] = {
        { "all rows and columns", [] {} },
        { "a current row", [&] { lines.moveFirst(); lines.moveNext(); } },
        { "a hidden column", [&] { view.setColumnHidden(1, true); } },
        { "scrolled down", [&] { view.resize(300, 120); view.verticalScrollBar()->setValue(3); } },
        { "right to left", [&] { view.setLayoutDirection(Qt::RightToLeft); } },
        { "no headers",
          [&] {
              view.horizontalHeader()->hide();
              view.verticalHeader()->hide();
          } },
    };
    for (const Case &c : cases) {
        c.setUp();
        // Each case is grabbed with the grid style as it stands, then again with Qt stroking
        // SolidLine lines. NoPen is set again afterwards, so from the second case on the first
        // grab is taken with NoPen.
        const QImage filled = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        view.setGridStyle(Qt::SolidLine);
        const QImage stroked = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        view.setGridStyle(Qt::NoPen);
        EXPECT_EQ(differingPixels(filled, stroked), 0) << c.what;
    }
}

// The row numbers' header keeps its size by the number of rows: it is the
// size Qt measures from the numbers themselves.
TEST_F(GridViewTest, TheRowNumbersTakeTheWidthQtMeasures)
{
    db::Connection &c = database.connection();
    // Numbers 9 to 1234 add 1226 rows to the eight. With keys numbered in insert order from 1, the
    // cases below select 8, 99, 150 and 1234 rows.
    ASSERT_TRUE(c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 9 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
                                         "INSERT INTO Line (Item, Quantity) SELECT 'Item', i FROM n")));
    QHeaderView *rows = view.verticalHeader();
    // Toggling the centre flag twice leaves the alignment as it was but makes the header drop its
    // cached sizes. The qualified call runs QHeaderView's own sizeHint even if the header's class
    // overrides it.
    const auto measured = [&] {
        // Qt's own measure, asked after every cached size is let go.
        rows->setDefaultAlignment(rows->defaultAlignment() ^ Qt::AlignHCenter);
        rows->setDefaultAlignment(rows->defaultAlignment() ^ Qt::AlignHCenter);
        return rows->QHeaderView::sizeHint();
    };
    const struct
    {
        const char *what;
        const char *sql;
    } cases[] = {
        { "8 rows", "SELECT * FROM Line WHERE LineKey <= 8 ORDER BY LineKey" },
        { "99 rows", "SELECT * FROM Line WHERE LineKey <= 99 ORDER BY LineKey" },
        { "150 rows", "SELECT * FROM Line WHERE LineKey <= 150 ORDER BY LineKey" },
        { "1234 rows", "SELECT * FROM Line ORDER BY LineKey" },
    };
    std::vector<int> widths;
    for (const auto &rowCase : cases) {
        ASSERT_TRUE(lines.open(c, QString::fromLatin1(rowCase.sql), {}, db::LockType::BatchOptimistic));
        // Rows are read with readMore(1000) until none are left, so the header counts every row of
        // the case.
        while (lines.hasUnreadRows())
            lines.readMore(1000);
        EXPECT_EQ(rows->count(), lines.recordCount()) << rowCase.what;
        widths.push_back(rows->sizeHint().width());
        EXPECT_EQ(rows->sizeHint(), measured()) << rowCase.what;
        // The size is checked again after each change that alters the measure: a font half as
        // large again, then a hidden first row. Each change is undone before the next step.
        QFont larger = view.font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        view.setFont(larger);
        EXPECT_EQ(rows->sizeHint(), measured()) << rowCase.what << " in a larger font";
        view.setFont(QFont());
        view.setRowHidden(0, true);
        EXPECT_EQ(rows->sizeHint(), measured()) << rowCase.what << " with a hidden row";
        view.setRowHidden(0, false);
    }
    EXPECT_GT(widths.back(), widths.front()) << "four digits take more room than one";
}

TEST_F(GridViewTest, TheCurrentRowStandsOutAfterEveryMoveOfTheRowset)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The two colours must differ, or a row's colour could not show whether that row is current.
    const QColor plain = view.palette().color(QPalette::Base);
    const QColor current = GridCellDelegate::currentRowColour(view.palette());
    ASSERT_NE(plain, current);
    struct Case
    {
        const char *what;
        std::function<void()> move;
        int row;
    };
    // The moves follow one another. A find from row 0 lands on Item 6 at row 5, next gives 6, last
    // gives the eighth row (7), and a click makes row 2 current.
    const Case cases[] = {
        { "first", [&] { lines.moveFirst(); }, 0 },
        { "a find", [&] { lines.find(QStringLiteral("Item = 'Item 6'")); }, 5 },
        { "next", [&] { lines.moveNext(); }, 6 },
        { "last", [&] { lines.moveLast(); }, 7 },
        { "a click", [&] { view.setCurrentIndex(model.index(2, 1)); }, 2 },
    };
    for (const Case &c : cases) {
        c.move();
        EXPECT_EQ(model.currentRow(), c.row) << c.what;
        EXPECT_EQ(colourOfRow(c.row), current) << c.what;
        for (int other = 0; other < model.rowCount(); ++other) {
            // Only rows whose quantity cell ends inside the viewport are checked, since a row
            // below the visible area has no pixel to sample.
            if (other != c.row && view.visualRect(model.index(other, 2)).bottom() < view.viewport()->height()) {
                EXPECT_EQ(colourOfRow(other), plain) << c.what << " row " << other;
            }
        }
    }
}

TEST_F(GridViewTest, TheSpareWidthColumnFillsTheViewAndKeepsItsOwnWidth)
{
    // 1440 twips is one inch, that is, logicalDpiX pixels; the spare column is the Item column.
    GridColumn item;
    item.widthTwips = 1440;
    model.setColumnSettings(1, item);
    view.setSpareWidthColumn(1);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.horizontalHeader()->length(), view.viewport()->width());
    EXPECT_GT(view.columnWidth(1), view.logicalDpiX());
    // At 96 dpi one pixel is 1440 / 96 = 15 twips, so the tolerance allows one pixel of rounding.
    EXPECT_NEAR(view.columnWidthTwips(1), 1440, 15);  // what a stored layout keeps

    view.resize(800, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.horizontalHeader()->length(), view.viewport()->width());

    // Wider columns than the view: the spare column keeps its own width.
    view.resize(150, 300);
    QCoreApplication::processEvents();
    // At 150 pixels the other columns already need more than the view, so column 1 falls back to
    // exactly one inch.
    EXPECT_EQ(view.columnWidth(1), view.logicalDpiX());
}

TEST_F(GridViewTest, AWidthGivenToTheShownSpareColumnIsItsLeastAndItStillFillsTheView)
{
    view.setSpareWidthColumn(1);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // As a list loading a stored layout into a shown grid: no resize of the
    // view follows, and the spare column fills the view at once.
    view.setColumnWidthTwips(1, 1440);
    // No resize and no event-loop turn come between setting the width and this check.
    EXPECT_EQ(view.horizontalHeader()->length(), view.viewport()->width());
    EXPECT_GT(view.columnWidth(1), view.logicalDpiX());
    EXPECT_NEAR(view.columnWidthTwips(1), 1440, 15);

    view.resize(150, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columnWidth(1), view.logicalDpiX());
}

TEST_F(GridViewTest, TheWidestColumnTakesTheSpareWidthWhenAsked)
{
    GridColumn item;
    // 2880 twips is two inches, which makes Item the widest column and the one that takes the
    // spare width; Quantity keeps the default section size.
    item.widthTwips = 2880;
    model.setColumnSettings(1, item);
    view.setSpareWidthColumn(GridView::kWidestColumn);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.horizontalHeader()->length(), view.viewport()->width());
    EXPECT_GT(view.columnWidth(1), 2 * view.logicalDpiX());
    EXPECT_EQ(view.columnWidth(2), view.horizontalHeader()->defaultSectionSize());
}

TEST_F(GridViewTest, ACellIsAnnouncedWithItsColumnHeading)
{
    GridColumn quantity;
    quantity.caption = QStringLiteral("Quantity");
    model.setColumnSettings(2, quantity);
    view.show();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // Row 3 holds Item 4 with quantity 4, and its column carries the caption set above, so the
    // name reads as caption, colon, value.
    QAccessibleInterface *cell = table->tableInterface()->cellAt(3, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Quantity: 4"));
}

}  // namespace
