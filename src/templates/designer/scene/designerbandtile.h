#pragma once

#include <QGraphicsItem>

namespace tiz::templates {

// A square of a band that holds the items of the elements drawn inside it.
// It paints nothing; its rectangle holds all that its items paint, so a
// repaint that does not touch it passes its items by without looking at
// them one by one, and an edit repaints no more than the elements it moves.
class DesignerBandTile : public QGraphicsItem
{
public:
    DesignerBandTile(const QRectF &area, QGraphicsItem *band);

    QRectF boundingRect() const override { return m_area; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    QRectF m_area;
};

}  // namespace tiz::templates
