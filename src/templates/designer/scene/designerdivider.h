#pragma once

#include <QGraphicsObject>

namespace tiz::templates {

// A grip between bands or at the page's bottom or right edge. Dragging it
// with any mouse button reports where the grip's edge is wanted; the scene
// decides what follows.
class DesignerDivider : public QGraphicsObject
{
    Q_OBJECT
public:
    enum class Direction { Vertical, Horizontal };  // the way it moves

    DesignerDivider(const QString &name, Direction direction, QGraphicsItem *parent = nullptr);

    Direction direction() const { return m_direction; }
    void setSize(QSizeF size);
    QSizeF size() const { return m_size; }
    bool isDragging() const { return m_dragging; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    // The wanted edge in the parent's coordinates: the divider's position
    // plus the mouse position less the grab offset.
    void dragged(double edge);
    void released();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    double along(QPointF point) const;

    Direction m_direction;
    QSizeF m_size;
    bool m_dragging = false;
    double m_grab = 0;
};

}  // namespace tiz::templates
