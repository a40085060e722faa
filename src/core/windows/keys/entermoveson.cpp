/*
 * The filter is a child of its window, so it lives exactly as long as the window. install clears
 * every button's default and marks only the named one. Each Show of the window repeats that, and
 * each key press the window receives goes to EnterInHeader::handled.
 */
#include "core/windows/keys/entermoveson.h"

#include "core/windows/keys/enterinheader.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tiz::core {

EnterMovesOn::EnterMovesOn(QWidget &window, QPushButton *defaultButton)
    : QObject(&window), m_window(window), m_default(defaultButton)
{
}

void EnterMovesOn::install(QWidget &window)
{
    auto *watch = new EnterMovesOn(window, nullptr);
    window.installEventFilter(watch);
    watch->leaveOnlyTheDefault();
}

void EnterMovesOn::install(QWidget &window, QPushButton &defaultButton)
{
    auto *watch = new EnterMovesOn(window, &defaultButton);
    window.installEventFilter(watch);
    watch->leaveOnlyTheDefault();
}

void EnterMovesOn::leaveOnlyTheDefault()
{
    EnterInHeader::leaveNoButtonDefault(m_window);
    if (m_default)
        m_default->setDefault(true);
}

bool EnterMovesOn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // After the dialog has chosen its default, before the user's first key.
        leaveOnlyTheDefault();
        return false;
    case QEvent::KeyPress:
        // A key the focused control left to its window.
        return EnterInHeader::handled(m_window, *static_cast<QKeyEvent *>(event), m_default.data());
    default:
        return false;
    }
}

}  // namespace tiz::core
