/*
 * Keeps at most one level of application override cursor: the first set pushes it, later calls
 * change it, and reset pops it.
 */
#include "templates/designer/editing/designercursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tiz::templates {

DesignerCursor::~DesignerCursor()
{
    // Popping here means the override never outlives the designer.
    reset();
}

void DesignerCursor::set(Qt::CursorShape shape)
{
    if (m_shape == shape)
        return;
    if (m_shape)
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
    m_shape = shape;
}

void DesignerCursor::reset()
{
    if (!m_shape)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_shape.reset();
}

}  // namespace tiz::templates
