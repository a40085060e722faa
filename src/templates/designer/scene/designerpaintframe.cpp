#include "templates/designer/scene/designerpaintframe.h"

#include <QGraphicsItem>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace tiz::templates {

DesignerPaintFrame DesignerPaintFrame::enter(QPainter &painter, const QGraphicsItem &item)
{
    const QTransform toDevice = painter.worldTransform();
    const QPointF pageCorner = toDevice.map(item.mapFromScene(QPointF(0, 0)));
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    double zoom = toDevice.m11() * 1440.0 / dpi;
    zoom = std::round(zoom * 1e9) / 1e9;
    // The band's corner plus the item's place in it, summed as layout sums
    // a band's origin and an element's Left and Top.
    const QGraphicsItem *parent = item.parentItem();
    const QPointF offset = parent ? parent->scenePos() + item.pos() : item.scenePos();
    painter.setWorldTransform(QTransform::fromTranslate(pageCorner.x(), pageCorner.y()));
    return DesignerPaintFrame{print::PaintScale{zoom, dpi}, offset};
}

}  // namespace tiz::templates
