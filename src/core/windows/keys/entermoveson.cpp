#include "core/windows/keys/entermoveson.h"

#include "core/windows/keys/enterinheader.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace tiz::core {

EnterMovesOn::EnterMovesOn(QWidget &window) : QObject(&window), m_window(window) {}

void EnterMovesOn::install(QWidget &window)
{
    window.installEventFilter(new EnterMovesOn(window));
    EnterInHeader::leaveNoButtonDefault(window);
}

bool EnterMovesOn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // After the dialog has chosen its default, before the user's first key.
        EnterInHeader::leaveNoButtonDefault(m_window);
        return false;
    case QEvent::KeyPress:
        // A key the focused control left to its window.
        return EnterInHeader::handled(m_window, *static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

}  // namespace tiz::core
