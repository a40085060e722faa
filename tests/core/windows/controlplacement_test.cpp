/*
 * Tests two modFunctions helpers. PlaceRightOf puts a control beside an anchor with a gap given in
 * twips. SelectListItem makes current the list row whose Qt::UserRole data equals a key, returns
 * that row, and falls back to the first row.
 */
#include "core/windows/placement/controlplacement.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each row both shows its integer key and carries it under Qt::UserRole, which is where
// SelectListItem looks.
QListWidget *listWithKeys(QWidget *parent, const QList<int> &keys)
{
    auto *list = new QListWidget(parent);
    for (int key : keys) {
        auto *item = new QListWidgetItem(QString::number(key), list);
        item->setData(Qt::UserRole, key);
    }
    return list;
}

}  // namespace

TEST(ControlPlacement, PlaceRightOfTakesTheAnchorsTopAndTheGapInTwips)
{
    QWidget form;
    QPushButton anchor(&form);
    QPushButton control(&form);
    anchor.setGeometry(10, 20, 100, 25);
    control.move(0, 0);
    modFunctions::PlaceRightOf(&anchor, &control, 1440);  // an inch
    EXPECT_EQ(control.y(), 20);
    // 1440 twips is one inch, so the gap equals the widget's logical DPI in pixels. The anchor's
    // right edge is 10 + 100 = 110.
    EXPECT_EQ(control.x(), 110 + control.logicalDpiX());
}

TEST(ControlPlacement, SelectListItemFindsTheKeyOrFallsBackToTheFirstRow)
{
    QWidget form;
    QListWidget *list = listWithKeys(&form, {5, 0, 9});
    int changes = 0;
    QObject::connect(list, &QListWidget::currentRowChanged, [&] { ++changes; });
    const struct
    {
        tiz::Value key;
        int row;
    } cases[] = {{tiz::Value(9), 2}, {tiz::Value("x"), 1}, {tiz::Value("9"), 2}, {tiz::Value(7), 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(modFunctions::SelectListItem(list, c.key), c.row) << c.key.toText().toStdString();
        EXPECT_EQ(list->currentRow(), c.row);
    }
    // At least three of the selections must emit currentRowChanged, so the selection goes through
    // the list's current row.
    EXPECT_GE(changes, 3);

    QListWidget *empty = listWithKeys(&form, {});
    // An empty list still returns 0 but leaves no current row (-1).
    EXPECT_EQ(modFunctions::SelectListItem(empty, tiz::Value(3)), 0);
    EXPECT_EQ(empty->currentRow(), -1);
}
