#include "core/windows/keys/enterinheader.h"

#include <QKeyEvent>
#include <QWidget>

namespace tiz::core {

EnterInHeader::Answer EnterInHeader::of(const QWidget &window, const QKeyEvent &event, const QWidget &lines)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return Answer::NotEnter;
    const QWidget *focus = window.focusWidget();
    const bool onTheLines = focus == &lines || lines.isAncestorOf(focus);
    return focus && !onTheLines ? Answer::MoveOn : Answer::Nothing;
}

}  // namespace tiz::core
