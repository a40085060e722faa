/*
 * Shows one designer element on its band by turning it into the same page items that print layout
 * makes, then handing them to the print painter. refresh reads the element from the document,
 * rebuilds the items and the bounds, and has to be called after each change to the element. paint
 * maps the painter to device units from the page corner and shifts each item from its band
 * position to its page position. Items are built from the band's corner and copied before each
 * shift, so the stored items always stay band-relative.
 */
#include "templates/designer/designerelementitem.h"

#include "platform/print/displaylistpainter.h"
#include "platform/print/pagecolor.h"
#include "platform/print/paintscale.h"
#include "platform/print/printfont.h"
#include "platform/print/textmeasurer.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/designerpictures.h"
#include "templates/render/elementpageitems.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace tiz::templates {

namespace designerelementitem_detail {

// Page items are kept from the band's corner; painting moves them to the
// band's place on the page, as layout does.
void shiftBy(print::PageTextItem &item, QPointF by)
{
    item.left += by.x();
    item.top += by.y();
}
void shiftBy(print::PageShapeItem &item, QPointF by)
{
    // Both ends of the shape move by the same amount, so its size is kept.
    item.x1 += by.x();
    item.x2 += by.x();
    item.y1 += by.y();
    item.y2 += by.y();
}
void shiftBy(print::PageImageItem &item, QPointF by)
{
    item.left += by.x();
    item.top += by.y();
}
void shiftBy(print::PageBarCodeItem &item, QPointF by)
{
    item.left += by.x();
    item.top += by.y();
}

// Twips per pixel of a pen width: widths are 1/96 inch.
constexpr double kTwipsPerPenPixel = 15;
// Room for glyphs that reach past their advance (italics, accents).
constexpr double kGlyphSlack = 60;

}  // namespace designerelementitem_detail

DesignerElementItem::DesignerElementItem(const Services &services, int elementId, QGraphicsItem *band)
    : QGraphicsObject(band), m_services(services), m_id(elementId)
{
    refresh();
}

void DesignerElementItem::refresh()
{
    const DesignerElement &held = m_services.document->element(m_id);
    const TemplateElement &element = held.element;
    // This is called before the position and box change, so the scene can drop the old area.
    prepareGeometryChange();
    setPos(element.left, element.top);
    m_box = QRectF(0, 0, element.width, element.height);
    buildItems();
    // The bounds depend on the items just built, so buildItems has to run first.
    m_bounds = paintedBounds();
    setVisible(held.visible);
    update();
}

void DesignerElementItem::setDesignAidsShown(bool shown)
{
    m_designAids = shown;
    update();
}

void DesignerElementItem::buildItems()
{
    const TemplateElement &element = m_services.document->element(m_id).element;
    const ElementOrigin origin;  // the band's corner
    // Every part is reset and m_empty is cleared, so an element whose kind changed keeps no
    // content from before.
    m_texts.clear();
    m_shape.reset();
    m_image.reset();
    m_barCode.reset();
    m_empty = false;
    m_boxFill.reset();
    if (const TextElement *text = ElementPageItems::textOf(element)) {
        const QStringList lines =
            ElementPageItems::lines(*m_services.measurer, element, element.band, text->text);
        print::PageTextItem item = ElementPageItems::text(element, origin);
        const double lineHeight = ElementPageItems::lineHeight(item.fontSize);
        // Each wrapped line becomes its own text item, one line height below the one before.
        // Example: three lines at a line height of 240 start at top, top + 240 and top + 480.
        for (int n = 0; n < lines.size(); ++n) {
            item.text = lines[n];
            m_texts.push_back(item);
            item.top += lineHeight;
        }
        // Text made only of whitespace counts as empty and so gets the outline aid.
        m_empty = text->text.trimmed().isEmpty();
        // A negative back colour has its top bit set, which marks a system colour, and it is kept
        // as the aid fill; any other colour gets no fill.
        if (text->backColor < 0)
            m_boxFill = print::pageColor(text->backColor);
    } else if (const auto *image = std::get_if<ImageElement>(&element.content)) {
        m_image = ElementPageItems::image(element, origin, m_services.pictures->picture(image->picturePath));
        // An image element with no picture to show counts as empty.
        m_empty = !m_image->picture;
    } else if (const auto *code = std::get_if<BarCodeElement>(&element.content)) {
        m_barCode = ElementPageItems::barCode(element, origin, code->constantCode);
        m_empty = code->constantCode.trimmed().isEmpty();
    } else {
        // Any other content is built as a shape.
        m_shape = ElementPageItems::shape(element, origin);
    }
}

QRectF DesignerElementItem::paintedBounds() const
{
    using namespace designerelementitem_detail;
    // Text and shape items hold band coordinates while m_box is local, so subtracting pos() moves
    // them into the item's own space.
    const QPointF corner = pos();
    QRectF bounds = m_box;
    for (const print::PageTextItem &text : m_texts) {
        const print::PrintFont font{text.fontName, text.fontSize, text.bold, text.italic, text.underline, false,
                                    text.charset};
        const double width = m_services.measurer->textWidth(font, text.text);
        // The taller of the measured line and the layout's line height is used, so the bounds
        // cover both.
        const double height = std::max(m_services.measurer->lineHeight(font), ElementPageItems::lineHeight(text.fontSize));
        double left = text.left;
        // Alignment 1 puts the text at the right of its box and 2 centres it. Example: a 600-wide
        // text in a 1000-wide box, centred, starts at left + 200.
        if (text.alignment == 1)
            left = text.left + text.width - width;
        else if (text.alignment == 2)
            left = text.left + (text.width - width) / 2;
        bounds |= QRectF(left, text.top, width, height).translated(-corner);
    }
    if (m_shape) {
        // A pen narrower than 1 counts as 1. Example: a 2-pixel pen widens the shape's bounds by
        // 30 on every side.
        const double pen = std::max(1.0, m_shape->penWidth) * kTwipsPerPenPixel;
        bounds |= QRectF(QPointF(m_shape->x1, m_shape->y1), QPointF(m_shape->x2, m_shape->y2))
                      .normalized()
                      .translated(-corner)
                      .adjusted(-pen, -pen, pen, pen);
    }
    return bounds.adjusted(-kGlyphSlack, -kGlyphSlack, kGlyphSlack, kGlyphSlack);
}

QRectF DesignerElementItem::boundingRect() const
{
    return m_bounds;
}

void DesignerElementItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    using namespace designerelementitem_detail;
    // The view shows twips at a scale and never turns; the painter paints in
    // device units from the page's corner, exactly as on a printed page.
    const QTransform toDevice = painter->worldTransform();
    // The scene origin (the page corner) is mapped into the item and then through the painter,
    // which gives the page corner in device units.
    const QPointF pageCorner = toDevice.map(mapFromScene(QPointF(0, 0)));
    const double dpi = painter->device() ? painter->device()->logicalDpiY() : 96.0;
    // Twips per inch over the device's dots per inch turns the view scale into a print zoom.
    // Example: at 96 dpi, an m11 of 1/15 gives a zoom of 1.
    double zoom = toDevice.m11() * 1440.0 / dpi;
    // Rounding to nine decimals removes tiny floating errors in the transform, so a zoom of
    // exactly 1 is not read as 0.9999999999.
    zoom = std::round(zoom * 1e9) / 1e9;
    const print::PaintScale scale{zoom, dpi};
    // The band's scene position is its offset from the page corner, which is the scene origin.
    const QPointF band = parentItem() ? parentItem()->scenePos() : QPointF();

    // The aid fill is drawn under the items and in item coordinates, before the transform is
    // replaced.
    if (m_designAids && m_boxFill)
        painter->fillRect(m_box, *m_boxFill);
    painter->save();
    // Only a translation to the page corner is set; the zoom travels in scale instead of in the
    // transform.
    painter->setWorldTransform(QTransform::fromTranslate(pageCorner.x(), pageCorner.y()));
    // Each item is copied before it is shifted, so the stored items stay band-relative.
    for (print::PageTextItem text : m_texts) {
        shiftBy(text, band);
        print::DisplayListPainter::paintText(*painter, text, scale);
    }
    if (m_shape) {
        print::PageShapeItem shape = *m_shape;
        shiftBy(shape, band);
        print::DisplayListPainter::paintShape(*painter, shape, scale);
    }
    if (m_image && m_image->picture) {
        print::PageImageItem image = *m_image;
        shiftBy(image, band);
        m_services.painter->paintImage(*painter, image, scale);
    }
    // A bar code with no constant code is not painted.
    if (m_barCode && !m_empty) {
        print::PageBarCodeItem code = *m_barCode;
        shiftBy(code, band);
        m_services.painter->paintBarCode(*painter, code, scale);
    }
    painter->restore();

    // After restore the outline is drawn in item coordinates and on top of the content; a pen
    // width of 0 gives a one-pixel cosmetic line.
    if (m_designAids && m_empty) {
        QPen outline(QColor(128, 128, 128), 0, Qt::DashLine);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_box);
    }
}

}  // namespace tiz::templates
