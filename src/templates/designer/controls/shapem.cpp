/*
 * Draws a rectangle or a rounded rectangle filling its box. DesignerControl::setSize calls refit
 * on a size change, which copies the box into the shape and picture rectangles. paint draws the
 * shape rectangle through DisplayListPainter in page coordinates from DesignerPaintFrame. The
 * bounding rectangle is the box grown by the pen allowance.
 */
#include "templates/designer/controls/shapem.h"

#include "platform/print/displaylistpainter.h"
#include "templates/designer/scene/designerpaintframe.h"

#include <QPainter>
#include <algorithm>

namespace tiz::templates {

namespace shapem_detail {
// Twips of a pen pixel (widths are 1/96 inch), with room for rounding.
constexpr double kTwipsPerPenPixel = 15;
constexpr double kPenSlack = 30;
}  // namespace shapem_detail

ShapeM::ShapeM(int elementId, DesignerControlEvents *events, QGraphicsItem *parent)
    : DesignerControl(elementId, events, parent)
{
    setObjectName(QStringLiteral("ShapeM1"));
}

// Pen width feeds boundingRect, so the geometry change is announced first.
void ShapeM::setBorderWidth(std::int16_t value)
{
    prepareGeometryChange();
    m_borderWidth = value;
    update();
}

// Runs only when setSize sees a new size; both rectangles then match the box exactly.
void ShapeM::refit()
{
    m_shapeRect = box();
    m_pictureRect = box();
}

QRectF ShapeM::boundingRect() const
{
    using namespace shapem_detail;
    // A border width below 1 counts as 1. For example, width 2 gives 2 * 15 + 30 = 60 twips on
    // every side.
    const double pen = std::max<double>(1, m_borderWidth) * kTwipsPerPenPixel + kPenSlack;
    return box().adjusted(-pen, -pen, pen, pen);
}

void ShapeM::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_shapeVisible)
        return;
    painter->save();
    const DesignerPaintFrame frame = DesignerPaintFrame::enter(*painter, *this);
    print::PageShapeItem item;
    // QRectF right() and bottom() are left plus width and top plus height, so the shape spans the
    // full box.
    item.x1 = frame.pageOffset.x() + m_shapeRect.left();
    item.y1 = frame.pageOffset.y() + m_shapeRect.top();
    item.x2 = frame.pageOffset.x() + m_shapeRect.right();
    item.y2 = frame.pageOffset.y() + m_shapeRect.bottom();
    item.penWidth = m_borderWidth;
    item.color = m_borderColor;
    // Shape value 4 draws a rounded rectangle; every other value draws a plain rectangle.
    item.kind = m_shape == 4 ? print::PageShapeItem::RoundedRectangle : print::PageShapeItem::Rectangle;
    print::DisplayListPainter::paintShape(*painter, item, frame.scale);
    painter->restore();
}

}  // namespace tiz::templates
