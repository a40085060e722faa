#include "core/windows/windowsonshow.h"

#include "core/windows/accessiblenames.h"
#include "core/windows/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace tiz::core {

namespace {

// How long a shown window is fitted again as it settles (a window manager
// frames and places a window well within this), and how often it is
// looked at between events meanwhile.
constexpr int kSettlingMilliseconds = 3000;
constexpr int kSettlingPollMilliseconds = 50;

}  // namespace

WindowsOnShow::WindowsOnShow(QObject *parent) : QObject(parent)
{
    m_poll.setInterval(kSettlingPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &WindowsOnShow::fitSettlingWindows);
}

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
                watchWhileSettling(*widget);
            }
            AccessibleNames::complete(*widget);
        }
        break;
    // The window manager's framing moves or resizes the window, or
    // activates it; so do moves asked for before it was framed.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        if (widget->isWindow() && !m_settling.empty())
            fitIfSettling(*widget);
        break;
    // A window the user takes by its title bar is his to place: a drag is
    // never fitted back while the window settles.
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Hide:
        std::erase_if(m_settling, [widget](const Settling &s) { return !s.window || s.window == widget; });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowsOnShow::watchWhileSettling(QWidget &window)
{
    std::erase_if(m_settling, [&window](const Settling &s) { return !s.window || s.window == &window; });
    m_settling.push_back({ &window, QDeadlineTimer(kSettlingMilliseconds) });
    m_poll.start();
}

// Fits a settling window again: with a guess of its frame while the frame
// may still come (a fit with none would let it come above the screen), with
// its frame once known.
void WindowsOnShow::fitIfSettling(QWidget &window)
{
    const auto settling = std::find_if(m_settling.begin(), m_settling.end(),
                                       [&window](const Settling &s) { return s.window == &window; });
    if (settling == m_settling.end() || !window.isVisible() || ScreenFit::placesItself(window))
        return;
    ScreenFit::fit(window);
}

void WindowsOnShow::fitSettlingWindows()
{
    std::erase_if(m_settling, [](const Settling &s) { return !s.window || s.until.hasExpired(); });
    const std::vector<Settling> settling = m_settling;
    for (const Settling &s : settling)
        if (s.window)
            fitIfSettling(*s.window);
    if (m_settling.empty())
        m_poll.stop();
}

}  // namespace tiz::core
