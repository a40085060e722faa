/*
 * Draws a rectangle as four child line items that share one pen. The frame itself paints nothing
 * and has an empty bounding rectangle, so only the edges repaint when setRect moves them.
 */
#include "templates/designer/editing/dashedframe.h"

#include <QGraphicsLineItem>
#include <QPen>

namespace tiz::templates {

DashedFrame::DashedFrame(const QPen &pen, QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setFlag(ItemHasNoContents);
    for (QGraphicsLineItem *&edge : m_edges) {
        edge = new QGraphicsLineItem(this);
        edge->setPen(pen);
        // Edges take no mouse buttons, so presses pass through to the items beneath.
        edge->setAcceptedMouseButtons(Qt::NoButton);
    }
}

void DashedFrame::setRect(const QRectF &rect)
{
    // An unchanged rectangle skips the four line updates.
    if (rect == m_rect)
        return;
    m_rect = rect;
    // Top, right, bottom, left.
    m_edges[0]->setLine(QLineF(rect.topLeft(), rect.topRight()));
    m_edges[1]->setLine(QLineF(rect.topRight(), rect.bottomRight()));
    m_edges[2]->setLine(QLineF(rect.bottomLeft(), rect.bottomRight()));
    m_edges[3]->setLine(QLineF(rect.topLeft(), rect.bottomLeft()));
}

}  // namespace tiz::templates
