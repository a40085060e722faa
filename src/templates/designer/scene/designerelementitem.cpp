/*
 * Shows one template element in the designer as it prints: its content becomes the page items
 * layout makes of it, kept in twips from the band's corner, and paint hands copies, shifted to the
 * band's place, to the print painter. refresh reads the document: it sets the place and box,
 * rebuilds the items and the shape or line control, then works out the bounds that boundingRect
 * returns and that pick the band tile the item sits under. Input goes on to the control events
 * under the element's id, in the item's twips; a label also keeps a caret and a select-all flag,
 * drawn only while it has the focus.
 */
#include "templates/designer/scene/designerelementitem.h"

#include "platform/print/displaylistpainter.h"
#include "platform/print/paintscale.h"
#include "platform/print/printfont.h"
#include "platform/print/textmeasurer.h"
#include "platform/print/pagepicture.h"
#include "templates/designer/controls/controlinput.h"
#include "templates/designer/controls/designercontrolevents.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/scene/designercolor.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerpaintframe.h"
#include "templates/designer/designerpictures.h"
#include "templates/designer/controls/linem.h"
#include "templates/designer/editing/labeltyping.h"
#include "templates/designer/controls/shapem.h"
#include "templates/render/elementpageitems.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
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

// Room for glyphs that reach past their advance (italics, accents).
constexpr double kGlyphSlack = 60;

}  // namespace designerelementitem_detail

DesignerElementItem::DesignerElementItem(const Services &services, int elementId, DesignerBand *band)
    : QGraphicsObject(band), m_services(services), m_band(band), m_id(elementId)
{
    // Everything shown is built by refresh, so a new item is complete from the start.
    refresh();
}

void DesignerElementItem::refresh()
{
    const DesignerElement &held = m_services.document->element(m_id);
    const TemplateElement &element = held.element;
    // Called before m_box and m_bounds change, so the scene drops the old bounds from its index
    // and repaints the old area.
    prepareGeometryChange();
    // The place must be set before paintedBounds, because textBounds uses the position to turn the
    // band-twip text items into item twips.
    setPos(element.left, element.top);
    m_box = QRectF(0, 0, element.width, element.height);
    buildItems();
    setUpControl(element);
    // A label's box is a text box: it takes the focus and typing.
    setFlag(ItemIsFocusable, isLabel());
    // Needs the items built above: the bounds cover the box, the text lines and a least hit area.
    m_bounds = paintedBounds();
    // Under the band's tile that holds what it paints (the tile stands at
    // the band's corner, so the place stays in band twips).
    if (QGraphicsItem *holder = m_band->holderFor(m_bounds.translated(pos())); holder != parentItem())
        setParentItem(holder);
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
    // The default origin is the band's corner, so every item comes out in band twips and paint
    // shifts it onto the page.
    const ElementOrigin origin;  // the band's corner
    // What the last build made is dropped first; a kind that builds nothing here (a shape or a
    // line) ends with no items and m_empty false.
    m_texts.clear();
    m_image.reset();
    m_barCode.reset();
    m_empty = false;
    m_boxFill.reset();
    if (const TextElement *text = ElementPageItems::textOf(element)) {
        const QStringList lines =
            ElementPageItems::lines(*m_services.measurer, element, element.band, text->text);
        print::PageTextItem item = ElementPageItems::text(element, origin);
        // System colours as the desktop shows them, as the box under them.
        item.foreColor = DesignerColor::storedRgbOf(item.foreColor);
        const double lineHeight = ElementPageItems::lineHeight(item.fontSize);
        // One text item per laid-out line, each a line height below the one before: line n stands
        // at the first line's top plus n line heights.
        for (int n = 0; n < lines.size(); ++n) {
            item.text = lines[n];
            m_texts.push_back(item);
            item.top += lineHeight;
        }
        // Text that is only whitespace counts as showing nothing, so the dashed outline marks the
        // box.
        m_empty = text->text.trimmed().isEmpty();
        // Only a negative stored value, a system colour, gets the design-aid fill under the text.
        if (text->backColor < 0)
            m_boxFill = DesignerColor::of(text->backColor);
    } else if (const auto *image = std::get_if<ImageElement>(&element.content)) {
        const QImage &turned = m_services.document->element(m_id).shownPicture;
        // A picture the document holds already turned or mirrored comes first; without one, the
        // picture at the element's path comes from the pictures store.
        m_image = ElementPageItems::image(element, origin,
                                          turned.isNull() ? m_services.pictures->picture(image->picturePath)
                                                          : print::PagePicture::fromImage(turned));
        // With no picture to show, the box counts as empty and gets the dashed outline.
        m_empty = !m_image->picture;
    } else if (const auto *code = std::get_if<BarCodeElement>(&element.content)) {
        m_barCode = ElementPageItems::barCode(element, origin, code->constantCode);
        // A constant code of only whitespace shows nothing; such a bar code is neither painted nor
        // asked for its refusal.
        m_empty = code->constantCode.trimmed().isEmpty();
    }
}

void DesignerElementItem::setUpControl(const TemplateElement &element)
{
    const QSizeF size(element.width, element.height);
    if (const auto *shape = std::get_if<ShapeElement>(&element.content)) {
        // A control of the same kind is reused and only given the element's values; otherwise a
        // new one is made under this item.
        auto *control = qobject_cast<ShapeM *>(m_control);
        if (!control)
            m_control = control = new ShapeM(m_id, m_services.events, this);
        control->setShape(std::int16_t(shape->shape));
        control->setBorderColor(shape->borderColor);
        control->setBackColor(shape->fillColor);
        control->setBackstyle(std::int16_t(shape->backStyle));
        control->setBorderStyle(std::int16_t(shape->borderStyle));
        control->setBorderWidth(std::int16_t(shape->borderWidth));
        control->setFillStyle(std::int16_t(shape->fillStyle));
        control->setSize(size);
    } else if (const auto *line = std::get_if<LineElement>(&element.content)) {
        auto *control = qobject_cast<LineM *>(m_control);
        if (!control)
            m_control = control = new LineM(m_id, m_services.events, this);
        control->setBorderColor(line->color);
        control->setBorderStyle(std::int16_t(line->borderStyle));
        control->setBorderWidth(std::int16_t(line->lineWidth));
        control->setLX1(float(line->x1));
        control->setLY1(float(line->y1));
        control->setLX2(float(line->x2));
        control->setLY2(float(line->y2));
        control->setSize(size);
    }
}

QString DesignerElementItem::barCodeRefusal() const
{
    // A missing bar code, or one with an empty code, reports no refusal.
    return m_barCode && !m_empty ? m_barCode->refusal : QString();
}

bool DesignerElementItem::isLabel() const
{
    return std::holds_alternative<LabelElement>(m_services.document->element(m_id).element.content);
}

void DesignerElementItem::setCaret(int caret)
{
    m_caret = caret;
    update();
}

void DesignerElementItem::setAllSelected(bool selected)
{
    m_allSelected = selected;
    update();
}

bool DesignerElementItem::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && isLabel()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the shortcut override makes the key arrive as a key press to this box instead
        // of firing a window shortcut; keys LabelTyping does not take stay shortcuts.
        if (LabelTyping::takes(ControlInput::keyCodeOf(*key), ControlInput::shiftOf(key->modifiers()), key->text())) {
            event->accept();
            return true;
        }
    }
    return QGraphicsObject::sceneEvent(event);
}

void DesignerElementItem::keyPressEvent(QKeyEvent *event)
{
    // The key is left unaccepted when the item is no label, there are no control events or the
    // handler refuses it, so it goes on to the parent.
    const bool taken = isLabel() && m_services.events
                       && m_services.events->labelKeyDown(m_id, ControlInput::keyCodeOf(*event),
                                                          ControlInput::shiftOf(event->modifiers()), event->text());
    event->setAccepted(taken);
}

void DesignerElementItem::focusInEvent(QFocusEvent *event)
{
    QGraphicsObject::focusInEvent(event);
    // Back from a pop-up (the box's text menu) or another window, the box
    // is where it was.
    if ((event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        && m_caret >= 0)
        return;
    if (isLabel() && m_services.events)
        m_services.events->labelGotFocus(m_id);
}

void DesignerElementItem::focusOutEvent(QFocusEvent *event)
{
    QGraphicsObject::focusOutEvent(event);
    // A pop-up (the box's own text menu) or another window takes the focus
    // for a while: the box keeps its caret and selection, unshown.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        // paint draws the caret and the selection only while the item has the focus, so this
        // repaint hides them while m_caret and m_allSelected keep their values.
        update();
        return;
    }
    // Any other loss of focus ends the editing: no selection and no caret.
    m_allSelected = false;
    setCaret(-1);
}

void DesignerElementItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepted so that the moves and the release come to this item.
    event->accept();
    // Only a label's item is focusable, so only a label's box takes the focus on a press.
    if (flags() & ItemIsFocusable)
        setFocus(Qt::MouseFocusReason);
    if (m_services.events)
        m_services.events->controlMouseDown(m_id, ControlInput::buttonOfPress(*event),
                                            ControlInput::shiftOf(event->modifiers()), event->pos().x(),
                                            event->pos().y());
}

void DesignerElementItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_services.events)
        m_services.events->controlMouseMove(m_id, ControlInput::buttonsHeld(*event),
                                            ControlInput::shiftOf(event->modifiers()), event->pos().x(),
                                            event->pos().y());
}

void DesignerElementItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_services.events)
        m_services.events->controlMouseUp(m_id, ControlInput::buttonOfPress(*event),
                                          ControlInput::shiftOf(event->modifiers()), event->pos().x(),
                                          event->pos().y());
}

QRectF DesignerElementItem::paintedBounds() const
{
    using namespace designerelementitem_detail;
    QRectF bounds = m_box | textBounds();
    // A box too small to point at still takes a click the size of a handle,
    // so that it can be selected and deleted.
    constexpr double hitSize = 100;
    // Example: a 40 by 20 box with no text gains the 100 square from (-30, -40); with the 60 slack
    // added, the bounds run from (-90, -100) to (130, 120).
    if (m_box.width() < hitSize || m_box.height() < hitSize)
        bounds |= QRectF(m_box.center() - QPointF(hitSize / 2, hitSize / 2), QSizeF(hitSize, hitSize));
    return bounds.adjusted(-kGlyphSlack, -kGlyphSlack, kGlyphSlack, kGlyphSlack);
}

QRectF DesignerElementItem::textBounds() const
{
    const QPointF corner = pos();
    QRectF bounds;
    for (const print::PageTextItem &text : m_texts) {
        const print::PrintFont font{text.fontName, text.fontSize, text.bold, text.italic, text.underline, false,
                                    text.charset};
        const double width = m_services.measurer->textWidth(font, text.text);
        // The taller of the measurer's line height and layout's line height for this size.
        const double height = std::max(m_services.measurer->lineHeight(font), ElementPageItems::lineHeight(text.fontSize));
        double left = text.left;
        // Example: a 1000-wide line at left 100 that measures 400 starts at 700 when right-aligned
        // (1) or at 400 when centred (2); any other alignment keeps 100.
        if (text.alignment == 1)
            left = text.left + text.width - width;
        else if (text.alignment == 2)
            left = text.left + (text.width - width) / 2;
        // Text items are in band twips; taking off the item's position puts them in the item's own
        // twips.
        bounds |= QRectF(left, text.top, width, height).translated(-corner);
    }
    return bounds;
}

std::pair<std::size_t, qsizetype> DesignerElementItem::caretPlace() const
{
    // The laid-out lines are pieces of the text in order: the caret stands
    // in the first line that reaches it.
    const TemplateElement &element = m_services.document->element(m_id).element;
    const QString &text = std::get<LabelElement>(element.content).text;
    // consumed is where the previous line ended in the text; each search starts there, so a
    // repeated word finds its own place.
    qsizetype consumed = 0;
    for (std::size_t n = 0; n < m_texts.size(); ++n) {
        const print::PageTextItem &line = m_texts[n];
        // An empty line cannot be searched for, so it is taken to start where the previous line
        // ended.
        const qsizetype found = line.text.isEmpty() ? -1 : text.indexOf(line.text, consumed);
        const qsizetype start = found < 0 ? consumed : found;
        const qsizetype end = start + line.text.size();
        if (m_caret > end && n + 1 < m_texts.size()) {
            consumed = end;
            continue;
        }
        return {n, std::clamp<qsizetype>(m_caret - start, 0, line.text.size())};
    }
    // Reached only when there are no lines, because a non-empty list always returns at its last
    // line.
    return {m_texts.size(), 0};
}

// In the print painter's frame: the caret is measured with the font the
// text is painted with, on the same device.
void DesignerElementItem::paintCaret(QPainter &painter, QPointF band, const print::PaintScale &scale) const
{
    QPen caret(Qt::black, 0);
    caret.setCosmetic(true);
    painter.setPen(caret);
    const auto [n, column] = caretPlace();
    // With no line, the caret stands at the element's top-left on the page, as tall as layout's
    // line height for size 0.
    if (n >= m_texts.size()) {
        const QPointF corner = pos() + band;
        painter.drawLine(QLineF(scale.device(corner.x()), scale.device(corner.y()), scale.device(corner.x()),
                                scale.device(corner.y() + ElementPageItems::lineHeight(0))));
        return;
    }
    print::PageTextItem line = m_texts[n];
    // A copy moved onto the page, as paint moves the lines it paints, so the column is measured
    // where the text stands.
    designerelementitem_detail::shiftBy(line, band);
    const double x = print::DisplayListPainter::textColumnX(painter, line, scale, column);
    const double top = scale.device(line.top);
    painter.drawLine(QLineF(x, top, x, top + scale.device(ElementPageItems::lineHeight(line.fontSize))));
}

QRectF DesignerElementItem::boundingRect() const
{
    return m_bounds;
}

void DesignerElementItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    using namespace designerelementitem_detail;
    if (m_designAids && m_boxFill)
        painter->fillRect(m_box, *m_boxFill);
    // The box's selected text, as a text box marks it.
    if (m_allSelected && m_caret >= 0 && hasFocus())
        painter->fillRect(textBounds(), QPalette().color(QPalette::Highlight));
    painter->save();
    // The parent is a band tile or the band itself; either scene position gives the band's place
    // on the page.
    const QPointF band = parentItem() ? parentItem()->scenePos() : QPointF();
    // The print painter's frame is entered between save and restore, so the outline below is drawn
    // in the item's own twips again.
    const print::PaintScale scale = DesignerPaintFrame::enter(*painter, *this).scale;
    for (print::PageTextItem text : m_texts) {
        shiftBy(text, band);
        print::DisplayListPainter::paintText(*painter, text, scale);
    }
    if (m_image && m_image->picture) {
        print::PageImageItem image = *m_image;
        shiftBy(image, band);
        m_services.painter->paintImage(*painter, image, scale);
    }
    if (m_barCode && !m_empty) {
        print::PageBarCodeItem code = *m_barCode;
        shiftBy(code, band);
        m_services.painter->paintBarCode(*painter, code, scale);
    }
    if (m_caret >= 0 && hasFocus())
        paintCaret(*painter, band, scale);
    painter->restore();

    // The outline goes on last, over whatever the box holds, and only while design aids are shown.
    if (m_designAids && m_empty) {
        QPen outline(QColor(128, 128, 128), 0, Qt::DashLine);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(m_box);
    }
}

}  // namespace tiz::templates
