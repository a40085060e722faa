/*
 * An application-wide filter that catches key presses and releases arriving from the platform for
 * a window no longer visible. It sends a copy to the window in front now: the modal window, or
 * else the focused window's top-level window. install creates the single filter once an
 * application exists; later calls do nothing.
 */
#include "core/windows/held/keysofclosedwindows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <memory>

namespace tiz::core {
namespace {

KeysOfClosedWindows *theFilter = nullptr;

// The window that stands in front with the keys now: the modal window,
// else the focused one.
QWindow *windowInFront()
{
    QWindow *front = QGuiApplication::modalWindow();
    if (!front || !front->isVisible())
        front = QGuiApplication::focusWindow();
    while (front && front->parent())
        front = front->parent();
    return front && front->isVisible() ? front : nullptr;
}

}  // namespace

void KeysOfClosedWindows::install()
{
    if (theFilter || !qApp)
        return;
    theFilter = new KeysOfClosedWindows(qApp);
    qApp->installEventFilter(theFilter);
}

bool KeysOfClosedWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Only spontaneous keys are taken, and the copy sent below is not spontaneous, so the filter
    // never intercepts its own copy again.
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !event->spontaneous())
        return false;
    auto *closed = qobject_cast<QWindow *>(watched);
    if (!closed || closed->isVisible())
        return false;
    QWindow *front = windowInFront();
    if (!front || front == closed)
        return false;
    const std::unique_ptr<QKeyEvent> copy(static_cast<QKeyEvent *>(event)->clone());
    QCoreApplication::sendEvent(front, copy.get());
    return true;
}

}  // namespace tiz::core
