#include "core/windows/placement/windowsonshow.h"

#include "core/windows/accessiblenames.h"
#include "core/windows/placement/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tiz::core {

namespace {

// How long a shown window is fitted again as it settles (a window manager
// frames and places a window well within this), and how often it is
// looked at between events meanwhile.
constexpr std::chrono::milliseconds kSettlingTime(3000);
constexpr int kSettlingPollMilliseconds = 50;

WindowsOnShow *theFilter = nullptr;

bool onTheScreen(const QWidget &window)
{
    const ScreenFit::FrameReport report = ScreenFit::frameReport(window);
    return report.exposed;
}

// On the screen with its frame known: what the user can take by its title
// bar or borders.
bool framedOnTheScreen(const QWidget &window)
{
    const ScreenFit::FrameReport report = ScreenFit::frameReport(window);
    return report.exposed && ScreenFit::knownFrame(report).has_value();
}

QRect clientArea(const QWidget &window)
{
    return window.windowHandle() ? window.windowHandle()->geometry() : window.geometry();
}

}  // namespace

WindowsOnShow::WindowsOnShow(QObject *parent) : QObject(parent), m_settlingTime(kSettlingTime)
{
    m_poll.setInterval(kSettlingPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &WindowsOnShow::fitSettlingWindows);
}

void WindowsOnShow::install()
{
    if (theFilter || !qApp)
        return;
    theFilter = new WindowsOnShow(qApp);
    qApp->installEventFilter(theFilter);
}

bool WindowsOnShow::isSettling(const QWidget &window)
{
    return theFilter && theFilter->settlingOf(window);
}

bool WindowsOnShow::standsWhereFitted(const QWidget &window)
{
    const Settling *settling = theFilter ? theFilter->settlingOf(window) : nullptr;
    return settling && settling->target && framedOnTheScreen(window) && clientArea(window) == *settling->target;
}

void WindowsOnShow::setSettlingTime(std::chrono::milliseconds time)
{
    install();
    if (theFilter)
        theFilter->m_settlingTime = time;
}

bool WindowsOnShow::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // A spontaneous show is the window manager's restore of a window the
        // user minimised: it comes back as he left it, whatever its size.
        if (!event->spontaneous() && !ScreenFit::placesItself(*widget)) {
            m_fitting = widget;
            ScreenFit::fit(*widget);
            m_fitting = nullptr;
            watchWhileSettling(*widget);
        }
        AccessibleNames::complete(*widget);
        break;
    // A move or resize the platform reports: the window manager framing or
    // placing the window, answering a fit, or the user taking the window.
    case QEvent::Move:
    case QEvent::Resize:
        if (widget == m_fitting || !settlingOf(*widget))
            break;
        if (event->spontaneous())
            fitIfSettling(*widget);
        else
            askedByTheProgram(*widget);
        break;
    case QEvent::WindowActivate:
        fitIfSettling(*widget);
        break;
    case QEvent::Hide:
        forget(*widget);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

WindowsOnShow::Settling *WindowsOnShow::settlingOf(const QWidget &window)
{
    const auto found = std::find_if(m_settling.begin(), m_settling.end(),
                                    [&window](const Settling &s) { return s.window == &window; });
    return found == m_settling.end() ? nullptr : &*found;
}

void WindowsOnShow::forget(const QWidget &window)
{
    std::erase_if(m_settling, [&window](const Settling &s) { return !s.window || s.window == &window; });
}

void WindowsOnShow::watchWhileSettling(QWidget &window)
{
    forget(window);
    Settling settling;
    settling.window = &window;
    settling.until = QDeadlineTimer(m_settlingTime);
    settling.size = window.size();
    settling.takesRoom = ScreenFit::roomTaken(window);
    noteRequest(window, settling);
    m_settling.push_back(settling);
    m_poll.start();
}

// The program itself moved or resized the window (not the fit): once on the
// screen, that is a request whose answer is to come.
void WindowsOnShow::askedByTheProgram(QWidget &window)
{
    Settling *settling = settlingOf(window);
    if (!settling)
        return;
    settling->size = window.size();
    noteRequest(window, *settling);
    fitIfSettling(window);
}

// Notes where the program has just asked the window to be: its client area
// once on the screen, its frame's corner and its size before.
void WindowsOnShow::noteRequest(QWidget &window, Settling &settling)
{
    if (onTheScreen(window))
        settling.asked.push_back(clientArea(window));
    else if (settling.askedFrames.empty() || settling.askedFrames.back() != QRect(window.pos(), window.size()))
        settling.askedFrames.push_back(QRect(window.pos(), window.size()));
}

// Whether the user has taken the window: framed on the screen, where the
// fit had looked at it, it is now where nobody in the program asked for it.
// (An answer of the window manager to an earlier request of the program is
// no move of the user's; the newest one's answer is still to come.)
bool WindowsOnShow::takenByTheUser(const QWidget &window, const Settling &settling)
{
    if (!settling.target || !framedOnTheScreen(window))
        return false;
    const QRect now = clientArea(window);
    if (now == *settling.target || std::find(settling.asked.begin(), settling.asked.end(), now) != settling.asked.end())
        return false;
    const QMargins frame = window.windowHandle()->frameMargins();
    const QRect framed(now.topLeft() - QPoint(frame.left(), frame.top()), now.size());
    if (std::find(settling.askedFrames.begin(), settling.askedFrames.end(), framed) != settling.askedFrames.end())
        return false;
    // Nobody makes a window smaller than its least (the window manager
    // holds it to that): such a size is one it had on the way.
    QSize least = window.minimumSize();
    if (const QLayout *layout = window.layout())
        least = least.expandedTo(layout->totalMinimumSize());
    return now.width() >= least.width() && now.height() >= least.height();
}

// Fits a settling window again: with a guess of its frame while the frame
// may still come (a fit with none would let it come above the screen), with
// its frame once known. A window the user has taken is his from then on.
void WindowsOnShow::fitIfSettling(QWidget &window)
{
    Settling *settling = settlingOf(window);
    if (!settling || !window.isVisible())
        return;
    if (ScreenFit::placesItself(window) || takenByTheUser(window, *settling)) {
        forget(window);
        return;
    }
    const bool framed = framedOnTheScreen(window);
    // Once framed on the screen, a window the platform reports off it for a
    // moment (while the window manager resizes it, say) is not one still to
    // come: a fit for that would give it back the size it opened with.
    if (!framed && settling->target)
        return;
    const QRect before = clientArea(window);
    m_fitting = &window;
    const std::optional<QRect> place
        = ScreenFit::fit(window, settling->size, framed ? settling->takesRoom : Qt::Orientations());
    m_fitting = nullptr;
    settling = settlingOf(window);
    if (!settling)
        return;
    if (!place) {
        noteRequest(window, *settling);
        return;
    }
    if (*place != before)
        settling->asked.push_back(*place);
    if (framed)
        settling->target = *place;
}

void WindowsOnShow::fitSettlingWindows()
{
    std::erase_if(m_settling, [](const Settling &s) { return !s.window || s.until.hasExpired(); });
    std::vector<QPointer<QWidget>> windows;
    for (const Settling &s : m_settling)
        windows.push_back(s.window);
    for (const QPointer<QWidget> &window : windows)
        if (window)
            fitIfSettling(*window);
    if (m_settling.empty())
        m_poll.stop();
}

}  // namespace tiz::core
