/*
 * Checks PosLayout's geometry without any widgets. Each test sets the window size in scaleWidth
 * and scaleHeight, the frame's size and the sizes the parts ask for, then calls arrange() and
 * compares the rectangles it places for the frame, the item and receipt grids, the three button
 * strips, the totals, the status bar and the dividers. The last test calls dragHorizontal and
 * dragVertical after an arrange, to check which divider positions they accept. Because
 * QRect::right() is left() + width() - 1, the tests use right() + 1 as the first column past a
 * part.
 */
#include "documents/pos/poslayout.h"

#include <gtest/gtest.h>

namespace tiz::documents {
namespace {

// The window is 4000 wide but the frame asks for 5000, so the grid has to keep its least width and
// the frame takes what is left.
TEST(PosLayout, ItemGridKeepsItsLeastWidthAndTheFrameGivesWay)
{
    PosLayout layout;
    layout.scaleWidth = 4000;
    layout.frameWidth = 5000;
    layout.arrange();
    // The grid is clamped to kLeastGrid, not shrunk toward zero.
    EXPECT_EQ(layout.itemGrid.width(), PosLayout::kLeastGrid);
    // The item buttons end exactly at the window's right margin: 4000 - kMargin.
    EXPECT_EQ(layout.nav2.right() + 1, 4000 - PosLayout::kMargin);
    // Grid, gap and item buttons are chained from left to right with no overlap.
    EXPECT_EQ(layout.itemGrid.right() + 1 + PosLayout::kGap, layout.nav2.left());
    // The vertical divider sits directly left of the grid, and the frame ends where the divider
    // starts.
    EXPECT_EQ(layout.verticalDivider.left(), layout.itemGrid.left() - PosLayout::kDividerSize);
    EXPECT_EQ(layout.frame1.right() + 1, layout.verticalDivider.left());
}

TEST(PosLayout, PartsFollowTheFrameWhenThereIsRoom)
{
    // A window of 12000 x 9000 with a 3000 x 2000 frame has room to spare, so the frame keeps its
    // asked size.
    PosLayout layout;
    layout.scaleWidth = 12000;
    layout.scaleHeight = 9000;
    layout.frameWidth = 3000;
    layout.frameHeight = 2000;
    layout.arrange();
    // With room to spare the grid starts at kMargin + 3000 + kDividerSize, right after the frame
    // and the divider.
    EXPECT_EQ(layout.itemGrid.left(), PosLayout::kMargin + 3000 + PosLayout::kDividerSize);
    EXPECT_EQ(layout.nav2.right() + 1, 12000 - PosLayout::kMargin);
    EXPECT_EQ(layout.itemGrid.right() + 1 + PosLayout::kGap, layout.nav2.left());
    // The item grid takes its height from the frame: 2000.
    EXPECT_EQ(layout.itemGrid.height(), 2000);
    // Below the horizontal divider the receipt grid reaches down to the status bar.
    EXPECT_EQ(layout.receiptGrid.top(), layout.horizontalDivider.bottom() + 1);
    EXPECT_EQ(layout.receiptGrid.bottom() + 1, layout.status.top());
    // The receipt's buttons beside its grid, its totals beside them.
    EXPECT_EQ(layout.receiptGrid.right() + 1 + PosLayout::kGap, layout.nav3.left());
    // The totals follow the receipt buttons after one gap and end at the right margin: 12000 -
    // kMargin.
    EXPECT_EQ(layout.nav3.right() + 1 + PosLayout::kGap, layout.totalsFrame.left());
    EXPECT_EQ(layout.totalsFrame.right() + 1, 12000 - PosLayout::kMargin);
    EXPECT_EQ(layout.totalsFrame.bottom() + 1, layout.status.top());
}

// From the least window the register offers (640 x 400 at 96 dots an inch)
// to a large one, with the divider left high or pulled far down: every part
// lies inside the window and none over another.
TEST(PosLayout, NoPartLiesOverAnotherAndEachStaysInTheWindow)
{
    // The second case asks for a frame taller than the window (9000 in 6000), and the third asks
    // for almost none (100).
    const struct
    {
        int width, height, frameHeight;
    } cases[] = { { 9600, 6000, 3000 }, { 9600, 6000, 9000 }, { 9600, 6000, 100 },
                  { 19200, 10800, 5400 }, { 19200, 10800, 10000 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " frame " << c.frameHeight);
        PosLayout layout;
        layout.scaleWidth = c.width;
        layout.scaleHeight = c.height;
        layout.frameWidth = 5000;
        layout.frameHeight = c.frameHeight;
        // The parts' sizes as the register's buttons and totals ask them.
        layout.navigator1 = QRect(0, 0, 1500, 2100);
        layout.navigator2 = QRect(0, 0, 500, 1500);
        layout.navigator3 = QRect(0, 0, 700, 1200);
        layout.totals = QRect(0, 0, 2800, 1800);
        layout.arrange();
        // The list leaves out nav1 and the department list, which are placed inside the frame, and
        // the vertical divider.
        const std::pair<const char *, QRect> parts[] = {
            { "frame", layout.frame1 },         { "items", layout.itemGrid },        { "item buttons", layout.nav2 },
            { "receipt", layout.receiptGrid },  { "receipt buttons", layout.nav3 }, { "totals", layout.totalsFrame },
            { "status", layout.status },        { "divider", layout.horizontalDivider },
        };
        const QRect window(0, 0, c.width, c.height);
        for (const auto &[name, part] : parts) {
            // Each part must lie wholly inside the window rectangle.
            EXPECT_TRUE(window.contains(part)) << name;
            for (const auto &[other, placed] : parts) {
                if (name != other) {
                    // Parts may touch edge to edge but must share no point; each pair is checked
                    // in both orders.
                    EXPECT_FALSE(part.intersects(placed)) << name << " over " << other;
                }
            }
        }
        // The department's buttons stand within the frame, beside its list.
        const QRect frame(0, 0, layout.frame1.width(), layout.frame1.height());
        EXPECT_TRUE(frame.contains(layout.nav1));
        EXPECT_FALSE(layout.list.intersects(layout.nav1));
    }
}

// A window manager may make the register smaller than its least for a
// while (200 x 150 under icewm): the department list gives way then, and
// comes back whole at the size it had, the dividers' sizes untouched.
TEST(PosLayout, TheDepartmentListComesBackWhenTheWindowHasRoomAgain)
{
    // Only the department buttons' size is given; the frame asks for 5000 x 3000 in every arrange
    // below.
    PosLayout layout;
    layout.navigator1 = QRect(0, 0, 1500, 2100);
    layout.frameWidth = 5000;
    layout.frameHeight = 3000;
    const auto arrangeAt = [&layout](int width, int height) {
        layout.scaleWidth = width;
        layout.scaleHeight = height;
        layout.arrange();
    };
    // 9600 x 6000 is the least window of the earlier test, which has room for the whole list.
    arrangeAt(9600, 6000);
    // A copy of the roomy arrangement that later sizes are compared with.
    const PosLayout roomy = layout;
    ASSERT_GT(roomy.list.width(), 0);
    ASSERT_GT(roomy.list.height(), 0);
    // A squeeze below the least window shrinks the frame.
    arrangeAt(3000, 2250);
    EXPECT_LT(layout.frame1.width(), roomy.frame1.width());
    // Even when squeezed, the department buttons must not start at a negative x.
    EXPECT_GE(layout.nav1.left(), 0) << "the department's buttons stand left of the window";
    // Growing the window, growing it further and shrinking it back must each restore the list and
    // the buttons exactly.
    for (const QSize &size : { QSize(9600, 6000), QSize(19200, 10800), QSize(9600, 6000) }) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        arrangeAt(size.width(), size.height());
        // arrange() does not write the squeezed frame back into frameWidth or frameHeight; that is
        // what lets the frame return to its asked size.
        EXPECT_EQ(layout.frameWidth, 5000);
        EXPECT_EQ(layout.frameHeight, 3000);
        EXPECT_EQ(layout.frame1.size(), QSize(5000, 3000));
        EXPECT_EQ(layout.list.width(), roomy.list.width());
        EXPECT_EQ(layout.list.height(), roomy.list.height());
        EXPECT_EQ(layout.nav1, roomy.nav1);
    }
}

TEST(PosLayout, DividerDragsOutsideTheirLimitsDoNothing)
{
    // The window is arranged at 10000 x 8000 with default part sizes.
    PosLayout layout;
    layout.scaleWidth = 10000;
    layout.scaleHeight = 8000;
    layout.arrange();
    const PosLayout before = layout;
    // One below kLeastDrag is under the lower limit, and 39 short of the window's height is past
    // the upper one; both drags must return false.
    for (int top : { PosLayout::kLeastDrag - 1, 8000 - 39 })
        EXPECT_FALSE(layout.dragHorizontal(top)) << top;
    for (int left : { PosLayout::kLeastDrag - 1, 10000 - 39 })
        EXPECT_FALSE(layout.dragVertical(left)) << left;
    // Refused drags change none of the placed rectangles.
    EXPECT_EQ(layout.frame1, before.frame1);
    EXPECT_EQ(layout.receiptGrid, before.receiptGrid);
    // A drag inside the limits moves the receipt grid's top to exactly 3000, with the divider
    // ending just above it.
    EXPECT_TRUE(layout.dragHorizontal(3000));
    EXPECT_EQ(layout.receiptGrid.top(), 3000);
    EXPECT_EQ(layout.horizontalDivider.bottom() + 1, 3000);
    EXPECT_TRUE(layout.dragVertical(4000));
    // A vertical drag inside the limits moves the item grid's left edge to exactly 4000.
    EXPECT_EQ(layout.itemGrid.left(), 4000);
}

}  // namespace
}  // namespace tiz::documents
