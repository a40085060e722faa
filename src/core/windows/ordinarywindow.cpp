#include "core/windows/ordinarywindow.h"

#include <QWidget>

namespace tiz::core {

void OrdinaryWindow::apply(QWidget &window)
{
    // A dialog's type makes X11 window managers keep it transient for its
    // owner (xfwm4 and metacity then offer neither minimise nor maximise);
    // a window's type with the usual title bar buttons makes it ordinary.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint);
}

}  // namespace tiz::core
