#pragma once

#include "platform/print/paintscale.h"

#include <QPointF>

class QGraphicsItem;
class QPainter;

namespace tiz::templates {

// How an item of the designer's scene paints through the print painter: the
// view shows twips at a scale and never turns, so the painter is moved to
// the page's corner in device units and items give page twips, exactly as
// on a printed page. `pageOffset` is the item's own corner on the page.
struct DesignerPaintFrame
{
    print::PaintScale scale;
    QPointF pageOffset;

    // Moves `painter` (the caller saves and restores it).
    static DesignerPaintFrame enter(QPainter &painter, const QGraphicsItem &item);
};

}  // namespace tiz::templates
