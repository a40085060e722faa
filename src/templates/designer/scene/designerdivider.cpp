/*
 * A grip that moves nothing itself: while any mouse button drags it, it reports where its top or
 * left edge should go in its parent's coordinates, and then that the drag ended.
 */
#include "templates/designer/scene/designerdivider.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>

namespace tiz::templates {

DesignerDivider::DesignerDivider(const QString &name, Direction direction, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_direction(direction)
{
    setObjectName(name);
    setCursor(direction == Direction::Vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    setAcceptedMouseButtons(Qt::AllButtons);
}

void DesignerDivider::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

QRectF DesignerDivider::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void DesignerDivider::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boundingRect();
    painter->fillRect(box, QColor(192, 192, 192));
    painter->setPen(QPen(QColor(128, 128, 128), 0));
    // A grip that moves up and down shades its bottom edge; one that moves sideways shades its
    // right edge.
    if (m_direction == Direction::Vertical)
        painter->drawLine(box.bottomLeft(), box.bottomRight());
    else
        painter->drawLine(box.topRight(), box.bottomRight());
}

double DesignerDivider::along(QPointF point) const
{
    return m_direction == Direction::Vertical ? point.y() : point.x();
}

void DesignerDivider::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_dragging = true;
    // The grab is kept as a whole-twip offset from the grip's own top or left, so the grip stays
    // under the pointer at the same spot.
    m_grab = std::round(along(event->pos()));
    event->accept();
}

void DesignerDivider::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Example: a grip at 2000, grabbed at 30 and dragged to 50, asks for 2020.
    Q_EMIT dragged(along(pos()) + along(event->pos()) - m_grab);
}

void DesignerDivider::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    event->accept();
    Q_EMIT released();
}

}  // namespace tiz::templates
