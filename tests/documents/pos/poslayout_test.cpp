#include "documents/pos/poslayout.h"

#include <gtest/gtest.h>

namespace tiz::documents {
namespace {

TEST(PosLayout, ItemGridKeepsItsLeastWidthAndTheFrameGivesWay)
{
    PosLayout layout;
    layout.scaleWidth = 4000;
    layout.frameWidth = 5000;
    layout.arrange();
    EXPECT_EQ(layout.itemGrid.width(), PosLayout::kLeastGrid);
    EXPECT_EQ(layout.itemGrid.left(), 4000 - PosLayout::kLeastGrid - PosLayout::kMargin);
    EXPECT_EQ(layout.verticalDivider.left(), layout.itemGrid.left() - PosLayout::kDividerSize);
    EXPECT_EQ(layout.frame1.right() + 1, layout.verticalDivider.left());
}

TEST(PosLayout, PartsFollowTheFrameWhenThereIsRoom)
{
    PosLayout layout;
    layout.scaleWidth = 12000;
    layout.scaleHeight = 9000;
    layout.frameWidth = 3000;
    layout.frameHeight = 2000;
    layout.arrange();
    EXPECT_EQ(layout.itemGrid.left(), PosLayout::kMargin + 3000 + PosLayout::kDividerSize);
    EXPECT_EQ(layout.itemGrid.right() + 1, 12000 - PosLayout::kMargin);
    EXPECT_EQ(layout.itemGrid.height(), 2000);
    EXPECT_EQ(layout.receiptGrid.top(), layout.horizontalDivider.bottom() + 1);
    EXPECT_EQ(layout.receiptGrid.bottom() + 1, layout.status.top());
    EXPECT_GT(layout.nav3.top(), layout.receiptGrid.top());
}

TEST(PosLayout, DividerDragsOutsideTheirLimitsDoNothing)
{
    PosLayout layout;
    layout.scaleWidth = 10000;
    layout.scaleHeight = 8000;
    layout.arrange();
    const PosLayout before = layout;
    for (int top : { PosLayout::kLeastDrag - 1, 8000 - 39 })
        EXPECT_FALSE(layout.dragHorizontal(top)) << top;
    for (int left : { PosLayout::kLeastDrag - 1, 10000 - 39 })
        EXPECT_FALSE(layout.dragVertical(left)) << left;
    EXPECT_EQ(layout.frame1, before.frame1);
    EXPECT_EQ(layout.receiptGrid, before.receiptGrid);
    EXPECT_TRUE(layout.dragHorizontal(3000));
    EXPECT_EQ(layout.receiptGrid.top(), 3000);
    EXPECT_EQ(layout.horizontalDivider.bottom() + 1, 3000);
    EXPECT_TRUE(layout.dragVertical(4000));
    EXPECT_EQ(layout.itemGrid.left(), 4000);
}

}  // namespace
}  // namespace tiz::documents
