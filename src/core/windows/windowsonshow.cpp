#include "core/windows/windowsonshow.h"

#include "core/windows/accessiblenames.h"
#include "core/windows/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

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
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show:
        if (widget->isWindow()) {
            if (!ScreenFit::placesItself(*widget)) {
                ScreenFit::fit(*widget);
                if (!ScreenFit::frameKnown(*widget))
                    m_awaitingFrame.emplace_back(widget);
            }
            AccessibleNames::complete(*widget);
        }
        break;
    // The window manager's framing moves or resizes the window, or
    // activates it.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        if (widget->isWindow() && !m_awaitingFrame.empty())
            fitOnceFramed(*widget);
        break;
    case QEvent::Hide:
        std::erase_if(m_awaitingFrame, [widget](const QPointer<QWidget> &w) { return !w || w == widget; });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowsOnShow::fitOnceFramed(QWidget &window)
{
    const auto awaiting = std::find(m_awaitingFrame.begin(), m_awaitingFrame.end(), &window);
    if (awaiting == m_awaitingFrame.end() || !ScreenFit::frameKnown(window))
        return;
    m_awaitingFrame.erase(awaiting);
    std::erase_if(m_awaitingFrame, [](const QPointer<QWidget> &w) { return !w; });
    if (!ScreenFit::placesItself(window))
        ScreenFit::fit(window);
}

}  // namespace tiz::core
