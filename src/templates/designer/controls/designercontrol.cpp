#include "templates/designer/controls/designercontrol.h"

#include "templates/designer/controls/controlinput.h"
#include "templates/designer/controls/designercontrolevents.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainterPath>

namespace tiz::templates {

// Focusability lets keyPressEvent arrive, and hover acceptance makes hoverMoveEvent fire.
DesignerControl::DesignerControl(int elementId, DesignerControlEvents *events, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_id(elementId), m_events(events)
{
    setFlag(QGraphicsItem::ItemIsFocusable);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

void DesignerControl::setSize(QSizeF size)
{
    // An unchanged size returns early, without refit or a Resize event.
    if (size == m_size)
        return;
    // boundingRect depends on box(), so the scene must be warned before m_size changes. refit runs
    // before update so the subclass's geometry is current when painted, and the designer hears of
    // the resize last.
    prepareGeometryChange();
    m_size = size;
    refit();
    update();
    if (m_events)
        m_events->controlResized(m_id);
}

// Hit testing covers the whole box, even where only a thin line is drawn.
QPainterPath DesignerControl::shape() const
{
    QPainterPath path;
    path.addRect(box());
    return path;
}

void DesignerControl::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Taking focus on press sends the following keys here. Accepting the press makes this item the
    // mouse grabber, so move and release events come back to it.
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (m_events)
        m_events->controlMouseDown(m_id, ControlInput::buttonOfPress(*event), ControlInput::shiftOf(event->modifiers()),
                                   event->pos().x(), event->pos().y());
}

void DesignerControl::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_events)
        m_events->controlMouseMove(m_id, ControlInput::buttonsHeld(*event), ControlInput::shiftOf(event->modifiers()),
                                   event->pos().x(), event->pos().y());
}

void DesignerControl::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // Hover moves report button 0, since nothing is held.
    if (m_events)
        m_events->controlMouseMove(m_id, 0, ControlInput::shiftOf(event->modifiers()), event->pos().x(),
                                   event->pos().y());
}

void DesignerControl::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_events)
        m_events->controlMouseUp(m_id, ControlInput::buttonOfPress(*event), ControlInput::shiftOf(event->modifiers()),
                                 event->pos().x(), event->pos().y());
}

void DesignerControl::keyPressEvent(QKeyEvent *event)
{
    // Accepted so the key does not propagate past the control.
    event->accept();
    if (m_events)
        m_events->controlKeyDown(m_id, ControlInput::keyCodeOf(*event), ControlInput::shiftOf(event->modifiers()));
}

}  // namespace tiz::templates
