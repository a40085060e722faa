/*
 * Pushes a wait cursor onto Qt's override stack for the object's lifetime.
 */
#include "core/windows/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Module1 {

WaitCursor::WaitCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_shown = true;
    }
}

WaitCursor::~WaitCursor()
{
    // Pops only what this object pushed.
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace Module1
