#include "core/windows/windowsonshow.h"

#include "core/windows/accessiblenames.h"
#include "core/windows/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tiz::core {

void WindowsOnShow::install()
{
    static WindowsOnShow *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new WindowsOnShow(qApp);
    qApp->installEventFilter(filter);
}

bool WindowsOnShow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow()) {
            if (!ScreenFit::placesItself(*widget))
                ScreenFit::fit(*widget);
            AccessibleNames::complete(*widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tiz::core
