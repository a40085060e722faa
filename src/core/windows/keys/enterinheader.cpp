#include "core/windows/keys/enterinheader.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tiz::core {

EnterInHeader::Answer EnterInHeader::of(QWidget &window, const QKeyEvent &event, const QWidget &lines)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return Answer::NotEnter;
    QWidget *focus = window.focusWidget();
    if (!focus || focus == &lines || lines.isAncestorOf(focus))
        return Answer::Handled;
    if (auto *button = qobject_cast<QPushButton *>(focus)) {
        button->click();
        return Answer::Handled;
    }
    return Answer::MoveOn;
}

void EnterInHeader::leaveNoButtonDefault(QWidget &window)
{
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

}  // namespace tiz::core
