#pragma once

#include <QGraphicsItem>
#include <QRectF>
#include <array>

class QGraphicsLineItem;
class QPen;

namespace tiz::templates {

// A rectangle's outline drawn as its four edges, so that moving or resizing
// it repaints the old and new edges alone, never what lies inside (the
// rubber band and the outline `Shape1` move with every pointer step).
class DashedFrame : public QGraphicsItem
{
public:
    explicit DashedFrame(const QPen &pen, QGraphicsItem *parent = nullptr);

    void setRect(const QRectF &rect);
    QRectF rect() const { return m_rect; }

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    QRectF m_rect;
    std::array<QGraphicsLineItem *, 4> m_edges = {};
};

}  // namespace tiz::templates
