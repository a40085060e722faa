#include "documents/pos/poslayout.h"

#include <algorithm>

namespace tiz::documents {

void PosLayout::arrange()
{
    frame1 = QRect(kMargin, kMargin, frameWidth, frameHeight);
    status = QRect(0, scaleHeight - kStatusHeight, scaleWidth, kStatusHeight);
    verticalDivider = QRect(frame1.x() + frame1.width(), kMargin, kDividerSize, frameHeight);
    itemGrid.setLeft(verticalDivider.x() + verticalDivider.width());
    itemGrid.moveTop(kMargin);
    // The item grid keeps at least its least width; the frame gives way.
    const int spare = scaleWidth - itemGrid.left() - kMargin;
    if (spare > kLeastGrid) {
        itemGrid.setWidth(spare);
    } else {
        itemGrid.moveLeft(scaleWidth - kLeastGrid - kMargin);
        itemGrid.setWidth(kLeastGrid);
        verticalDivider.moveLeft(itemGrid.left() - kDividerSize);
        frameWidth = std::max(0, verticalDivider.left() - frame1.left());
        frame1.setWidth(frameWidth);
    }
    itemGrid.setHeight(frameHeight);
    horizontalDivider = QRect(kMargin, itemGrid.top() + itemGrid.height(), scaleWidth, kDividerSize);
    receiptGrid = QRect(kMargin, horizontalDivider.bottom() + 1, scaleWidth - 2 * kMargin, 0);
    const int receiptHeight = status.top() - receiptGrid.top();
    if (receiptHeight > 0) {
        receiptGrid.setHeight(receiptHeight);
    } else {
        receiptGrid.moveTop(status.top() - kLeastFrame);
        receiptGrid.setHeight(kLeastFrame);
        if (receiptGrid.top() - kDividerSize > 0)
            horizontalDivider.moveTop(receiptGrid.top() - kDividerSize);
        if (horizontalDivider.top() - frame1.top() > 0) {
            frameHeight = horizontalDivider.top() - frame1.top();
            frame1.setHeight(frameHeight);
            itemGrid.setHeight(frameHeight);
        }
    }
    verticalDivider.setHeight(frame1.height());
    nav1 = QRect(frame1.width() - navigator1.width(), listTop, navigator1.width(), navigator1.height());
    nav2 = QRect(itemGrid.right() + 1 - navigator2.width() - 230, itemGrid.bottom() + 1 - navigator2.height() - 240,
                 navigator2.width(), navigator2.height());
    list = QRect(0, listTop, std::max(0, frame1.width() - nav1.width()), std::max(0, frame1.height() - listTop));
    totalsFrame = QRect(scaleWidth - totals.width() - 300, status.top() - totals.height() - 240, totals.width(),
                        totals.height());
    nav3 = QRect(receiptGrid.right() + 1 - navigator3.width() - 300 - totals.width(), receiptGrid.top(),
                 navigator3.width(), navigator3.height());
    const int nav3Top = totalsFrame.top() - navigator3.height() - 200;
    if (nav3Top > receiptGrid.top())
        nav3.moveTop(nav3Top);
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
