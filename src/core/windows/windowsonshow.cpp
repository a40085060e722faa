#include "core/windows/windowsonshow.h"

#include "core/windows/accessiblenames.h"
#include "core/windows/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace tiz::core {

namespace {

// How often, and for how long after a window shows, its frame is looked for
// between events: a window manager frames a window well within this.
constexpr int kFramePollMilliseconds = 50;
constexpr int kFramePolls = 100;

}  // namespace

WindowsOnShow::WindowsOnShow(QObject *parent) : QObject(parent)
{
    m_framePoll.setInterval(kFramePollMilliseconds);
    connect(&m_framePoll, &QTimer::timeout, this, &WindowsOnShow::lookForFrames);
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
                if (!ScreenFit::frameKnown(*widget))
                    awaitFrame(*widget);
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
            fitWhileFraming(*widget);
        break;
    case QEvent::Hide:
        std::erase_if(m_awaitingFrame, [widget](const QPointer<QWidget> &w) { return !w || w == widget; });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowsOnShow::awaitFrame(QWidget &window)
{
    if (std::find(m_awaitingFrame.begin(), m_awaitingFrame.end(), &window) == m_awaitingFrame.end())
        m_awaitingFrame.emplace_back(&window);
    m_pollsLeft = kFramePolls;
    m_framePoll.start();
}

// Fits a window still waiting for its frame: with the guess while the frame
// may still come (a fit with none would let the frame come above the
// screen), with the frame once it is known, and then no more.
void WindowsOnShow::fitWhileFraming(QWidget &window)
{
    const auto awaiting = std::find(m_awaitingFrame.begin(), m_awaitingFrame.end(), &window);
    if (awaiting == m_awaitingFrame.end())
        return;
    const bool framed = ScreenFit::frameKnown(window);
    if (framed)
        m_awaitingFrame.erase(awaiting);
    std::erase_if(m_awaitingFrame, [](const QPointer<QWidget> &w) { return !w; });
    if (!ScreenFit::placesItself(window))
        ScreenFit::fit(window);
}

void WindowsOnShow::lookForFrames()
{
    const std::vector<QPointer<QWidget>> awaiting = m_awaitingFrame;
    for (const QPointer<QWidget> &window : awaiting)
        if (window && ScreenFit::frameKnown(*window))
            fitWhileFraming(*window);
    std::erase_if(m_awaitingFrame, [](const QPointer<QWidget> &w) { return !w; });
    if (m_awaitingFrame.empty() || --m_pollsLeft <= 0)
        m_framePoll.stop();
}

}  // namespace tiz::core
