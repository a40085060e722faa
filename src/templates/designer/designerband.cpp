/*
 * Paints one band of the designer page in its back colour, with an optional dot grid, and turns
 * mouse presses, moves and releases on the band into signals that carry the button and the
 * band-local position. Size and step changes drop the cached dot picture so the next paint
 * rebuilds it. Each paint also compares the view's scale, so a zoom rebuilds the picture too.
 */
#include "templates/designer/designerband.h"

#include "platform/print/pagecolor.h"
#include "templates/designer/controls/controlinput.h"
#include "templates/designer/dotgrid.h"

#include <QGraphicsSceneMouseEvent>

#include <QPainter>
#include <cmath>

namespace tiz::templates {

DesignerBand::DesignerBand(const QString &name, QGraphicsItem *page) : QGraphicsObject(page)
{
    setObjectName(name);
    // Children are not clipped, so elements placed past the band's edge still show.
    setFlag(ItemClipsChildrenToShape, false);
}

void DesignerBand::setSize(QSizeF size)
{
    // An equal size returns early, so no geometry change is announced and the dot picture is kept.
    if (size == m_size)
        return;
    // This must come before m_size changes, because boundingRect is derived from m_size and the
    // scene needs the old rectangle.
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
    // A null image marks the grid as stale; paint rebuilds it when it next needs it.
    m_dots = QImage();
    update();
}

QRectF DesignerBand::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void DesignerBand::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(boundingRect(), print::pageColor(m_backColor));
    if (!m_gridShown || m_size.isEmpty())
        return;
    // The dots go on in device pixels, one pixel each, from a picture drawn
    // once for the band's size, the step and the view's scale.
    const QTransform toDevice = painter->worldTransform();
    // Only the horizontal scale is read, and the tile is rebuilt when it differs from the scale
    // the cached tile was made for.
    const double scale = toDevice.m11();
    if (m_dots.isNull() || !qFuzzyCompare(m_dotsScale, scale)) {
        m_dots = DotGrid::tile(m_size, m_gridStep, scale);
        m_dotsScale = scale;
    }
    const QPointF corner = toDevice.map(QPointF(0, 0));
    painter->save();
    // An identity transform draws the picture in device pixels without scaling, and the rounded
    // corner puts each dot on a whole pixel.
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

void DesignerBand::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    Q_EMIT mouseReleased(ControlInput::buttonOfPress(*event), event->pos());
}

}  // namespace tiz::templates
