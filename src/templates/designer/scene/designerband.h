#pragma once

#include <QGraphicsObject>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <cstdint>

namespace tiz::templates {

class DesignerBandTile;

// A band of the designer's page: its background and the snap grid's dots,
// with its elements as children. Its size is the band's; its corner is the
// origin of its elements' Top and Left.
class DesignerBand : public QGraphicsObject
{
    Q_OBJECT
public:
    DesignerBand(const QString &name, QGraphicsItem *page);

    void setSize(QSizeF size);
    QSizeF size() const { return m_size; }
    void setBackColor(std::int32_t color);
    void setGridStep(int step);
    void setGridShown(bool shown);
    // Draws the dots afresh at the next paint.
    void redrawGrid();
    // What the item of an element that paints `bounds` (band twips) goes
    // under: the tile of the band that holds them, or the band itself for
    // an element too large for a tile.
    QGraphicsItem *holderFor(const QRectF &bounds);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    // The mouse on the band's background, in band twips; buttons as bit
    // sets (left 1, right 2, middle 4; none while the pointer just passes).
    void mousePressed(int button, QPointF point);
    void mouseMoved(int buttons, QPointF point);
    void mouseReleased(int button, QPointF point);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // A pointer over the background without a button is a move too.
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    QSizeF m_size;
    std::int32_t m_backColor = -2147483634;
    int m_gridStep = 114;
    bool m_gridShown = true;
    QImage m_dots;
    double m_dotsScale = 0;
    QHash<QPoint, DesignerBandTile *> m_tiles;
};

}  // namespace tiz::templates
