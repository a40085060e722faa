#include "documents/pos/poslayout.h"

#include <algorithm>

namespace tiz::documents {

void PosLayout::arrange()
{
    status = QRect(0, scaleHeight - kStatusHeight, scaleWidth, kStatusHeight);
    // The receipt keeps the height of its buttons and its totals, the left
    // frame that of the department's buttons; the frame gives way first.
    const int leastReceipt = std::max({ kLeastFrame, navigator3.height(), totals.height() });
    const int leastFrame = std::max({ kLeastFrame, listTop + navigator1.height(), navigator2.height() });
    const int roomForFrame = status.top() - kMargin - kDividerSize - leastReceipt;
    // The frame's size the dividers gave stays as it was: a window made
    // small for a while shows a smaller frame and the same again once it
    // has the room.
    int shownHeight = std::max(std::min(frameHeight, roomForFrame), std::min(leastFrame, std::max(0, roomForFrame)));
    shownHeight = std::max(shownHeight, 0);
    frame1 = QRect(kMargin, kMargin, frameWidth, shownHeight);
    verticalDivider = QRect(frame1.x() + frame1.width(), kMargin, kDividerSize, shownHeight);
    itemGrid.setLeft(verticalDivider.x() + verticalDivider.width());
    itemGrid.moveTop(kMargin);
    // The item grid keeps at least its least width beside its buttons; the
    // frame gives way.
    const int besideItems = kGap + navigator2.width();
    const int spare = scaleWidth - itemGrid.left() - kMargin - besideItems;
    if (spare > kLeastGrid) {
        itemGrid.setWidth(spare);
    } else {
        itemGrid.moveLeft(scaleWidth - kLeastGrid - kMargin - besideItems);
        itemGrid.setWidth(kLeastGrid);
        verticalDivider.moveLeft(itemGrid.left() - kDividerSize);
        frame1.setWidth(std::max(0, verticalDivider.left() - frame1.left()));
    }
    itemGrid.setHeight(shownHeight);
    nav2 = QRect(itemGrid.right() + 1 + kGap, std::max(itemGrid.top(), itemGrid.bottom() + 1 - navigator2.height()),
                 navigator2.width(), navigator2.height());
    horizontalDivider = QRect(kMargin, itemGrid.top() + itemGrid.height(), scaleWidth - 2 * kMargin, kDividerSize);
    // The receipt's grid, its buttons and its totals, side by side.
    const int receiptTop = horizontalDivider.bottom() + 1;
    const int receiptHeight = std::max(kLeastFrame, status.top() - receiptTop);
    totalsFrame = QRect(scaleWidth - kMargin - totals.width(), receiptTop + receiptHeight - totals.height(),
                        totals.width(), totals.height());
    totalsFrame.moveTop(std::max(receiptTop, totalsFrame.top()));
    nav3 = QRect(totalsFrame.left() - kGap - navigator3.width(), receiptTop, navigator3.width(), navigator3.height());
    receiptGrid = QRect(kMargin, receiptTop, std::max(kLeastGrid, nav3.left() - kGap - kMargin), receiptHeight);
    verticalDivider.setHeight(frame1.height());
    nav1 = QRect(std::max(0, frame1.width() - navigator1.width()), listTop, navigator1.width(), navigator1.height());
    list = QRect(0, listTop, std::max(0, frame1.width() - nav1.width()), std::max(0, frame1.height() - listTop));
}

bool PosLayout::dragHorizontal(int newTop)
{
    if (newTop < kLeastDrag || newTop > scaleHeight - 40)
        return false;
    frameHeight = std::max(kLeastFrame, newTop - kDividerSize - kMargin);
    arrange();
    return true;
}

bool PosLayout::dragVertical(int newLeft)
{
    if (newLeft < kLeastDrag || newLeft > scaleWidth - 40)
        return false;
    frameWidth = std::max(kLeastFrame, newLeft - kDividerSize - kMargin);
    arrange();
    return true;
}

}  // namespace tiz::documents
