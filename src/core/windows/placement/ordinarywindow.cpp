#include "core/windows/placement/ordinarywindow.h"

#include "core/windows/placement/reachablebehindmodalwindows.h"

#include <QWidget>

namespace tiz::core {

void OrdinaryWindow::apply(QWidget &window)
{
    // A dialog's type makes X11 window managers keep it transient for its
    // owner (xfwm4 and metacity then offer neither minimise nor maximise);
    // a window's type with the usual title bar buttons makes it ordinary.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint);
    // The user can bring the window it holds modally in front of it.
    ReachableBehindModalWindows::install();
    ReachableBehindModalWindows::keepOrdinary(window);
}

}  // namespace tiz::core
