/*
 * Gives the designer's page a plain rectangle of settable size, in the scene's twips, with its
 * top-left corner at the item's own origin.
 */
#include "templates/designer/scene/designerpage.h"

#include "templates/designer/scene/designercolor.h"

#include <QPainter>

namespace tiz::templates {

DesignerPage::DesignerPage(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    setObjectName(QStringLiteral("picChild"));
}

void DesignerPage::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    // prepareGeometryChange must come before the size changes, so the scene drops the old bounds
    // and repaints them; an equal size returns early and skips it.
    prepareGeometryChange();
    m_size = size;
}

QRectF DesignerPage::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void DesignerPage::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Fills the whole rectangle with the colour DesignerColor gives for this fixed code.
    painter->fillRect(boundingRect(), DesignerColor::of(-2147483634));
}

}  // namespace tiz::templates
