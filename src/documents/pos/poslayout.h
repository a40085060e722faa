#pragma once

#include <QRect>

namespace tiz::documents {

// Where the point-of-sale screen's parts stand, in twips. The left frame's
// size is set by the two dividers; it is shown smaller while the window
// leaves no room for it, and kept, so that it comes back with the room.
// Everything else follows from it and the window's inner size.
// No part lies over another: each grid's buttons stand beside it, and the
// receipt's totals beside the receipt's buttons.
struct PosLayout
{
    static constexpr int kMargin = 20;
    static constexpr int kGap = 60;
    static constexpr int kLeastGrid = 100;
    static constexpr int kDividerSize = 60;
    static constexpr int kStatusHeight = 300;
    static constexpr int kLeastDrag = 120;
    static constexpr int kLeastFrame = 50;

    // Inputs.
    int scaleWidth = 10000;
    int scaleHeight = 8000;
    int frameWidth = 5000; // FrWidth
    int frameHeight = 1800; // FrHeight
    QRect navigator1 { 0, 0, 700, 1200 }; // sizes only
    QRect navigator2 { 0, 0, 700, 1600 };
    QRect navigator3 { 0, 0, 700, 1200 };
    QRect totals { 0, 0, 3000, 1500 };
    int listTop = 300;

    // Results.
    QRect frame1, verticalDivider, itemGrid, horizontalDivider, receiptGrid, status, list, nav1, nav2, nav3,
        totalsFrame;

    // The whole layout.
    void arrange();
    // A drag that puts the receipt grid's top at `newTop`; false (nothing moves)
    // out of its limits.
    bool dragHorizontal(int newTop);
    // A drag that puts the item grid's left at `newLeft`, with the same limits.
    bool dragVertical(int newLeft);
};

}  // namespace tiz::documents
