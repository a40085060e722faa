#include "templates/designer/scene/designerbandtile.h"

namespace tiz::templates {

DesignerBandTile::DesignerBandTile(const QRectF &area, QGraphicsItem *band) : QGraphicsItem(band), m_area(area)
{
    // Its items paint inside the area: a repaint elsewhere skips them all.
    setFlag(ItemContainsChildrenInShape);
    setAcceptedMouseButtons(Qt::NoButton);
}

}  // namespace tiz::templates
