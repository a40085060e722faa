#include "templates/designer/scene/designerband.h"

#include "templates/designer/scene/designercolor.h"
#include "templates/designer/controls/controlinput.h"
#include "templates/designer/scene/designerbandtile.h"
#include "templates/designer/scene/dotgrid.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

#include <QPainter>
#include <cmath>

namespace tiz::templates {

namespace designerband_detail {

// A tile's cell, in twips; a tile holds what starts in its cell and ends
// within one more cell to the right and below.
constexpr double kTileCell = 2880;
// Room around what a tile holds for what reaches past an element's
// painted bounds (a wide pen).
constexpr double kTileMargin = 300;

}  // namespace designerband_detail

DesignerBand::DesignerBand(const QString &name, QGraphicsItem *page) : QGraphicsObject(page)
{
    setObjectName(name);
    setFlag(ItemClipsChildrenToShape, false);
    setAcceptHoverEvents(true);
}

void DesignerBand::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
    redrawGrid();
}

void DesignerBand::setBackColor(std::int32_t color)
{
    m_backColor = color;
    update();
}

void DesignerBand::setGridStep(int step)
{
    m_gridStep = step;
    redrawGrid();
}

void DesignerBand::setGridShown(bool shown)
{
    m_gridShown = shown;
    update();
}

void DesignerBand::redrawGrid()
{
    m_dots = QImage();
    update();
}

QGraphicsItem *DesignerBand::holderFor(const QRectF &bounds)
{
    using namespace designerband_detail;
    const double column = std::floor(bounds.left() / kTileCell);
    const double row = std::floor(bounds.top() / kTileCell);
    const QRectF held(column * kTileCell, row * kTileCell, 2 * kTileCell, 2 * kTileCell);
    if (!held.contains(bounds) || std::abs(column) > 1e6 || std::abs(row) > 1e6)
        return this;
    const QPoint cell{int(column), int(row)};
    DesignerBandTile *&tile = m_tiles[cell];
    if (!tile)
        tile = new DesignerBandTile(held.adjusted(-kTileMargin, -kTileMargin, kTileMargin, kTileMargin), this);
    return tile;
}

QRectF DesignerBand::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void DesignerBand::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), DesignerColor::of(m_backColor));
    if (!m_gridShown || m_size.isEmpty())
        return;
    // The dots go on in device pixels, one pixel each, from a picture drawn
    // once for the band's size, the step and the view's scale.
    const QTransform toDevice = painter->worldTransform();
    const double scale = toDevice.m11();
    if (m_dots.isNull() || !qFuzzyCompare(m_dotsScale, scale)) {
        m_dots = DotGrid::tile(m_size, m_gridStep, scale);
        m_dotsScale = scale;
    }
    const QPointF corner = toDevice.map(QPointF(0, 0));
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawImage(QPointF(std::round(corner.x()), std::round(corner.y())), m_dots);
    painter->restore();
}

void DesignerBand::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();  // the band keeps the moves and the release
    Q_EMIT mousePressed(ControlInput::buttonOfPress(*event), event->pos());
}

void DesignerBand::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    Q_EMIT mouseMoved(ControlInput::buttonsHeld(*event), event->pos());
}

void DesignerBand::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_EMIT mouseMoved(0, event->pos());
}

void DesignerBand::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    Q_EMIT mouseReleased(ControlInput::buttonOfPress(*event), event->pos());
}

}  // namespace tiz::templates
