/*
 * Shows the designer's editing state as scene items over the bands. The constructor makes six
 * sizing handles, eight shape handles, three line handles and four outline items, all hidden and
 * added to the scene. Each handle is a HandleItem that forwards presses, moves, releases and
 * hovers to the one HandleHandler, with its set, index and the pointer in band coordinates. sync
 * then reads a DesignerEditing and the global selection, moves each item into the right band, and
 * sets its geometry and visibility.
 */
#include "templates/designer/editing/designeredititems.h"

#include "templates/designer/controls/controlinput.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerscene.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/editing/dashedframe.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPalette>
#include <QPen>

namespace tiz::templates {

namespace designeredititems_detail {

// Handles and outlines stand over every element.
constexpr double kOnTop = 1e6;

// A square handleSize twips on a side, standing over every element, whose mouse events go to the
// shared handler tagged with its set and index.
class HandleItem : public QGraphicsRectItem
{
public:
    // The handler is held by reference to the owner's m_handler, so every handle calls whatever
    // function the owner holds.
    HandleItem(DesignerHandles set, int index, DesignerEditItems::HandleHandler &handler)
        : m_set(set), m_index(index), m_handler(handler)
    {
        setRect(0, 0, DesignerEditing::handleSize, DesignerEditing::handleSize);
        setZValue(kOnTop);
        setAcceptHoverEvents(true);
        // A press on a handle belongs to the selection: a label's box under
        // it must not take the focus (which would select that label), and
        // the focus stays where it was.
        setFlag(ItemStopsFocusHandling);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Accepting the press makes this item the scene's mouse grabber, so the following move and
        // release events come here even when the pointer leaves the handle.
        event->accept();
        // A press or release carries the one button involved; a move carries the set of buttons
        // held.
        send(DesignerEditItems::HandleEvent::Press, ControlInput::buttonOfPress(*event), event);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        send(DesignerEditItems::HandleEvent::Move, ControlInput::buttonsHeld(*event), event);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        send(DesignerEditItems::HandleEvent::Release, ControlInput::buttonOfPress(*event), event);
    }
    // Pointing at a handle is a move without a button.
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override
    {
        // Buttons 0 lets the handler tell pointing apart from dragging.
        if (m_handler)
            m_handler(m_set, m_index, DesignerEditItems::HandleEvent::Move, 0, bandPoint(event->scenePos()));
    }

private:
    void send(DesignerEditItems::HandleEvent what, int buttons, QGraphicsSceneMouseEvent *event)
    {
        // From the scene point: a sizing handle moves with the edge it
        // drags, and the event's own position may still be taken from where
        // the handle stood before.
        if (m_handler)
            m_handler(m_set, m_index, what, buttons, bandPoint(event->scenePos()));
    }
    QPointF bandPoint(QPointF scenePoint) const
    {
        // place parents the handles to band items, so this gives band twips; an item with no
        // parent passes the scene point through unchanged.
        return parentItem() ? parentItem()->mapFromScene(scenePoint) : scenePoint;
    }

    DesignerHandles m_set;
    int m_index;
    DesignerEditItems::HandleHandler &m_handler;
};

// The caller must pass an index below 6 for sizing handles and below 8 for shape handles, since
// the arrays are indexed unchecked; line handles always get the diagonal arrows.
Qt::CursorShape handleCursorOf(DesignerHandles set, int index)
{
    // The sizing cursors repeat after three, so handles 1 and 4 both get the vertical arrows.
    static const Qt::CursorShape sizing[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor};
    static const Qt::CursorShape shape[] = {Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                            Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                            Qt::SizeBDiagCursor, Qt::SizeVerCursor};
    if (set == DesignerHandles::Sizing)
        return sizing[index];
    if (set == DesignerHandles::Shape)
        return shape[index];
    return Qt::SizeFDiagCursor;
}

QPen dottedPen(Qt::PenStyle style)
{
    // A cosmetic pen of width 0 stays one pixel wide at any zoom.
    QPen pen(Qt::black, 0, style);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace designeredititems_detail

DesignerEditItems::DesignerEditItems(DesignerScene &scene, HandleHandler handler)
    : m_scene(scene), m_handler(std::move(handler))
{
    using namespace designeredititems_detail;
    // These counts must match the array sizes, the bounds in handle() and the counts in sync.
    for (int k = 0; k < 6; ++k)
        m_sizing[std::size_t(k)] = makeHandle(DesignerHandles::Sizing, k, "picSelect(%1)");
    for (int k = 0; k < 8; ++k)
        m_shape[std::size_t(k)] = makeHandle(DesignerHandles::Shape, k, "picBlackDot(%1)");
    for (int k = 0; k < 3; ++k)
        m_line[std::size_t(k)] = makeHandle(DesignerHandles::Line, k, "picLineDot(%1)");
    m_rubberBox = new DashedFrame(dottedPen(Qt::DashLine));
    m_rubberLine = new QGraphicsLineItem;
    m_shapeOutline = new DashedFrame(dottedPen(Qt::DotLine));
    m_lineOutline = new QGraphicsLineItem;
    m_rubberLine->setPen(dottedPen(Qt::DashLine));
    m_lineOutline->setPen(dottedPen(Qt::DotLine));
    // With no accepted buttons, a press on an outline reaches the element beneath it.
    for (QGraphicsItem *item : std::initializer_list<QGraphicsItem *>{m_rubberBox, m_rubberLine, m_shapeOutline, m_lineOutline}) {
        item->setZValue(kOnTop);
        item->setAcceptedMouseButtons(Qt::NoButton);
        item->hide();
        m_scene.addItem(item);
    }
}

// The scene deletes the items, since each was added to it.
DesignerEditItems::~DesignerEditItems() = default;  // the scene owns the items

QGraphicsRectItem *DesignerEditItems::makeHandle(DesignerHandles set, int index, const char *name)
{
    auto *item = new designeredititems_detail::HandleItem(set, index, m_handler);
    // Sizing handles are filled with the palette's highlight colour and have no pen; the others
    // are white with a thin black border.
    const bool filled = set == DesignerHandles::Sizing;
    item->setBrush(filled ? QPalette().color(QPalette::Highlight) : QColor(Qt::white));
    QPen pen(filled ? Qt::NoPen : QPen(Qt::black, 0));
    pen.setCosmetic(true);
    item->setPen(pen);
    item->setCursor(cursorOf(set, index));
    // Data slot 0 holds the handle's name with its index, e.g. "picBlackDot(3)" for shape handle
    // 3.
    item->setData(0, QString::fromLatin1(name).arg(index));
    item->hide();
    m_scene.addItem(item);
    return item;
}

Qt::CursorShape DesignerEditItems::cursorOf(DesignerHandles set, int index)
{
    return designeredititems_detail::handleCursorOf(set, index);
}

// Returns null for an index outside the set or for DesignerHandles::None.
QGraphicsRectItem *DesignerEditItems::handle(DesignerHandles set, int index) const
{
    switch (set) {
    case DesignerHandles::Sizing:
        return index >= 0 && index < 6 ? m_sizing[std::size_t(index)] : nullptr;
    case DesignerHandles::Shape:
        return index >= 0 && index < 8 ? m_shape[std::size_t(index)] : nullptr;
    case DesignerHandles::Line:
        return index >= 0 && index < 3 ? m_line[std::size_t(index)] : nullptr;
    default:
        return nullptr;
    }
}

// Once the item is parented to the band item, its position is in that band's twips; the item is
// reparented only when its band changes.
void DesignerEditItems::place(QGraphicsItem *item, TemplateBand band)
{
    QGraphicsItem *parent = m_scene.band(band);
    if (item->parentItem() != parent)
        item->setParentItem(parent);
}

void DesignerEditItems::sync(const DesignerEditing &editing)
{
    const int id = gDesignerSelection;
    const DesignerDocument &document = editing.document();
    // The selection comes from gDesignerSelection; an id past the element count counts as no
    // selection, and then the band defaults to Head.
    const bool selected = id != noDesignerSelection && id < document.elements().size();
    const TemplateBand band = selected ? document.element(id).element.band : TemplateBand::Head;
    for (DesignerHandles set : {DesignerHandles::Sizing, DesignerHandles::Shape, DesignerHandles::Line}) {
        const int count = set == DesignerHandles::Sizing ? 6 : set == DesignerHandles::Shape ? 8 : 3;
        for (int k = 0; k < count; ++k) {
            QGraphicsRectItem *item = handle(set, k);
            // A handle shows only when the editing's handle set is this one and handleShown(k)
            // agrees; its band and position are updated only while it shows.
            const bool shown = selected && editing.handles() == set && editing.handleShown(k);
            if (shown) {
                place(item, band);
                item->setPos(editing.handlePlace(k));
            }
            item->setVisible(shown);
        }
    }
    place(m_rubberBox, editing.dragBand());
    place(m_rubberLine, editing.dragBand());
    const bool rubber = editing.rubberBandShown();
    const bool line = editing.rubberBandIsLine();
    if (rubber && !line)
        m_rubberBox->setRect(QRectF(editing.dragStart(), editing.dragEnd()).normalized());
    if (rubber && line)
        m_rubberLine->setLine(QLineF(editing.dragStart(), editing.dragEnd()));
    m_rubberBox->setVisible(rubber && !line);
    m_rubberLine->setVisible(rubber && line);
    // With no selection the outlines stay in whichever band they last stood in.
    if (selected) {
        place(m_shapeOutline, band);
        place(m_lineOutline, band);
    }
    // Geometry is copied only while an outline shows, but its visibility is set on every sync.
    if (editing.shapeOutlineShown())
        m_shapeOutline->setRect(editing.shapeOutline());
    m_shapeOutline->setVisible(editing.shapeOutlineShown());
    if (editing.lineOutlineShown())
        m_lineOutline->setLine(editing.lineOutline());
    m_lineOutline->setVisible(editing.lineOutlineShown());
}

}  // namespace tiz::templates
