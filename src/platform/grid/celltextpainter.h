#pragma once

#include <QFont>
#include <QHash>
#include <QPointF>
#include <QString>
#include <memory>

class QPainter;
class QStyle;
class QStyleOptionViewItem;
class QTextLayout;

namespace tiz::grid {

// Paints a plain text cell of a grid exactly as the widget style's own item
// drawing would (background, text colour, margins, alignment, elision), but
// lays each text out once instead of three times, and keeps the laid-out
// texts of the cells painted lately: a repaint of the same screen (a move of
// the current row, a scroll back) lays nothing out again.
//
// Only cells the style would draw as plain text qualify (canPaint()): no
// check box, icon, word wrap, focus frame or open editor, a single line of
// text, and a style whose item drawing is the common one. Others go through
// the style as usual.
class CellTextPainter
{
public:
    CellTextPainter();
    ~CellTextPainter();
    CellTextPainter(const CellTextPainter &) = delete;
    CellTextPainter &operator=(const CellTextPainter &) = delete;

    static bool canPaint(const QStyleOptionViewItem &option, const QStyle *style);
    // `option` as the delegate made it for the cell (initStyleOption()).
    void paint(QPainter *painter, const QStyleOptionViewItem &option, QStyle *style);

    // Laid-out texts kept from the last paints (for tests of the cache).
    int keptTexts() const;

private:
    struct Key
    {
        QString text;
        int width = 0;
        int height = 0;
        int flags = 0;  // alignment, direction and elide mode
        bool operator==(const Key &other) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept;

    struct Laid
    {
        std::shared_ptr<QTextLayout> layout;
        QPointF position;  // from the cell's top left corner
    };

    Laid layOut(const Key &key, const QStyleOptionViewItem &option, int textMargin) const;
    const Laid &find(const Key &key, const QStyleOptionViewItem &option, int textMargin);

    // Two generations: a text found in the older one moves to the newer;
    // when the newer is full the older is dropped.
    QHash<Key, Laid> m_recent;
    QHash<Key, Laid> m_older;
    QFont m_font;  // the font the kept layouts are in
    const QStyle *m_style = nullptr;  // the style whose margin they use
};

}  // namespace tiz::grid
