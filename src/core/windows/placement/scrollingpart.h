#pragma once

#include <QScrollArea>

namespace tiz::core {

// A part of a window that scrolls where the user makes the window smaller
// than the part: the window's least size is then what its other parts
// need, not the whole of this one, and the part still opens at its full
// size. It scrolls in the given orientations only; in the others the
// window keeps the part's own least.
class ScrollingPart : public QScrollArea
{
    Q_OBJECT
public:
    ScrollingPart(QWidget *content, Qt::Orientations scrolls, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    Qt::Orientations m_scrolls;
};

}  // namespace tiz::core
