/*
 * Draws one straight line between its four end-point coordinates, in twips from the control's
 * corner. DesignerPaintFrame maps the painter to page coordinates, and DisplayListPainter draws
 * the line as a PageShapeItem. The bounding rectangle spans the line with a pen margin plus the
 * control's box, so every setter that moves or widens the line warns the scene first.
 */
#include "templates/designer/controls/linem.h"

#include "platform/print/displaylistpainter.h"
#include "templates/designer/scene/designerpaintframe.h"

#include <QPainter>
#include <algorithm>

namespace tiz::templates {

namespace linem_detail {
// The same pen allowance as the shape control, in twips per pen pixel.
constexpr double kTwipsPerPenPixel = 15;
constexpr double kPenSlack = 30;
}  // namespace linem_detail

LineM::LineM(int elementId, DesignerControlEvents *events, QGraphicsItem *parent)
    : DesignerControl(elementId, events, parent)
{
    setObjectName(QStringLiteral("LineM1"));
}

void LineM::setBorderWidth(std::int16_t value)
{
    prepareGeometryChange();
    m_borderWidth = value;
    update();
}

// The end points shape boundingRect, so the geometry change is announced before one moves.
void LineM::setEnd(float &end, float value)
{
    prepareGeometryChange();
    end = value;
    update();
}

QRectF LineM::boundingRect() const
{
    using namespace linem_detail;
    // A border width below 1 counts as 1. For example, width 1 gives 1 * 15 + 30 = 45 twips of
    // margin, and width 3 gives 75.
    const double pen = std::max<double>(1, m_borderWidth) * kTwipsPerPenPixel + kPenSlack;
    const QRectF line = QRectF(QPointF(m_x1, m_y1), QPointF(m_x2, m_y2)).normalized();
    // The end points may lie outside the box, so both areas are united.
    return (line.adjusted(-pen, -pen, pen, pen)) | box();
}

void LineM::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // A hidden line draws nothing, but its box still takes the mouse through shape().
    if (!m_lineVisible)
        return;
    painter->save();
    const DesignerPaintFrame frame = DesignerPaintFrame::enter(*painter, *this);
    print::PageShapeItem item;
    // End points are shifted by the frame's page offset and scaled by frame.scale inside
    // paintShape.
    item.x1 = frame.pageOffset.x() + m_x1;
    item.y1 = frame.pageOffset.y() + m_y1;
    item.x2 = frame.pageOffset.x() + m_x2;
    item.y2 = frame.pageOffset.y() + m_y2;
    item.penWidth = m_borderWidth;
    item.color = m_borderColor;
    item.kind = print::PageShapeItem::Line;
    print::DisplayListPainter::paintShape(*painter, item, frame.scale);
    painter->restore();
}

}  // namespace tiz::templates
