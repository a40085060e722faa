#pragma once

#include <QFont>

class QPainter;
class QStyle;
class QStyleOptionViewItem;

namespace tiz::grid {

// Paints a plain text cell of a grid exactly as the widget style's own item
// drawing would (background, text colour, margins, alignment, elision), but
// lays each text out once instead of three times, and keeps the laid-out
// texts of the cells painted lately (for every grid of the thread): a
// repaint of the same screen (a move of the current row, a scroll back, the
// same list docked again) lays nothing out again.
//
// Only cells the style would draw as plain text qualify (canPaint()): no
// check box, icon, word wrap, focus frame or open editor, a single line of
// text, and a style whose item drawing is the common one. Others go through
// the style as usual.
class CellTextPainter
{
public:
    static bool canPaint(const QStyleOptionViewItem &option, const QStyle *style);
    // `option` as the delegate made it for the cell (initStyleOption()).
    void paint(QPainter *painter, const QStyleOptionViewItem &option, QStyle *style);

    // Laid-out texts kept for the thread's grids (for tests of the cache).
    static int keptTexts();

private:
    int fontId(const QFont &font);

    // The last font painted in and its number among the kept fonts.
    QFont m_font;
    int m_fontId = -1;
    int m_fontEpoch = -1;
};

}  // namespace tiz::grid
