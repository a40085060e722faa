/*
 * Handles an Enter that the focused control left unhandled. The lines variant swallows an Enter in
 * the lines and otherwise passes it to the button variant. The button variant presses a focused
 * button, else a shown default button, and else sends a Tab to the focused box.
 */
#include "core/windows/keys/enterinheader.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tiz::core {

namespace {

bool isEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

bool EnterInHeader::handled(QWidget &window, const QKeyEvent &event, const QWidget &lines)
{
    if (!isEnter(event))
        return false;
    const QWidget *focus = window.focusWidget();
    // With no focus, or the focus on the lines or inside them, the Enter is consumed and does
    // nothing.
    if (!focus || focus == &lines || lines.isAncestorOf(focus))
        return true;
    return handled(window, event);
}

bool EnterInHeader::handled(QWidget &window, const QKeyEvent &event, QPushButton *defaultButton)
{
    if (!isEnter(event))
        return false;
    QWidget *focus = window.focusWidget();
    if (auto *button = qobject_cast<QPushButton *>(focus)) {
        button->click();
        return true;
    }
    // A shown but disabled default button still consumes the Enter, so it never falls through to
    // moving on.
    if (defaultButton && defaultButton->isVisible()) {
        if (defaultButton->isEnabled())
            defaultButton->click();
        return true;
    }
    if (!focus)
        return true;
    // The focused box takes a Tab as the user's, and moves the focus on.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &tab);
    return true;
}

void EnterInHeader::leaveNoButtonDefault(QWidget &window)
{
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

}  // namespace tiz::core
