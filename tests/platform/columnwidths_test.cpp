// How wide the grids make a column: wide enough for its heading and for the
// values of the rows on the first screen, and never wider than the screen,
// however long a value is (a memo read from a workbook held millions of
// letters, and measuring it whole froze the import window for minutes).
#include "platform/grid/columnwidths.h"

#include <QFont>
#include <QFontMetricsF>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using tiz::grid::ColumnWidths;

namespace {

class ColumnWidthsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setColumnCount(2);
        model.setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Notes") });
        table.setModel(&model);
        table.resize(400, 300);
        table.setColumnWidth(0, 10);
        table.setColumnWidth(1, 10);
    }
    void addRow(const QString &name, const QString &notes)
    {
        model.appendRow({ new QStandardItem(name), new QStandardItem(notes) });
    }
    qreal textWidth(const QString &text) const { return QFontMetricsF(table.font()).horizontalAdvance(text); }

    QStandardItemModel model;
    QTableView table;
};

TEST_F(ColumnWidthsTest, AColumnShowsItsValuesWholeAndNoLongValueMakesItWiderThanTheScreen)
{
    const int screenWidth = table.screen()->availableGeometry().width();
    const QString name = QStringLiteral("Walnut writing desk, large");
    addRow(name, QString(5'000'000, QLatin1Char('x')));
    addRow(QStringLiteral("Lamp"), QStringLiteral("short"));

    ColumnWidths::widenAll(table);

    EXPECT_GE(table.columnWidth(0), textWidth(name));
    EXPECT_LT(table.columnWidth(0), screenWidth);
    EXPECT_GE(table.columnWidth(1), screenWidth);
    EXPECT_LE(table.columnWidth(1), screenWidth + 20);  // the screen's width and the cell's margins
}

TEST_F(ColumnWidthsTest, AValueJustWiderThanTheFirstMeasureIsMeasuredWhole)
{
    // Long enough that the first prefix measured is only part of it, and
    // narrow enough at a small font to fit the screen.
    QFont small = table.font();
    small.setPixelSize(6);
    table.setFont(small);
    const QString notes = QString(270, QLatin1Char('i')) + QString(10, QLatin1Char('W'));
    ASSERT_LT(textWidth(notes), table.screen()->availableGeometry().width());
    addRow(QStringLiteral("Desk"), notes);

    ColumnWidths::widen(table, 1);

    EXPECT_GE(table.columnWidth(1), textWidth(notes));
}

}  // namespace
