#include "core/windows/placement/screenfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tiz::core {

namespace {

    // The decoration a window manager is likely to add while the window has
    // none yet: a title bar and borders, each at least as large as common
    // window managers' (openbox: 1, 20, 1, 5), so that a frame that comes
    // later still lies inside the screen.
    constexpr QMargins kLikelyFrame { 6, 30, 6, 6 };

    // Platforms that show windows without any window manager's frame.
    constexpr const char *kFramelessPlatforms[] = { "offscreen", "minimal", "eglfs", "linuxfb", "vnc" };

    bool platformFramesWindows()
    {
        const QString platform = QGuiApplication::platformName();
        for (const char *frameless : kFramelessPlatforms)
            if (platform == QLatin1String(frameless))
                return false;
        return true;
    }

}  // namespace

ScreenFit::FrameReport ScreenFit::frameReport(const QWidget &window)
{
    FrameReport report;
    report.platformFrames = platformFramesWindows();
    const QWindow *handle = window.windowHandle();
    if (!window.testAttribute(Qt::WA_WState_Created) || !handle || !handle->handle())
        return report;
    report.created = true;
    report.exposed = handle->isExposed();
    report.margins = handle->frameMargins();
    return report;
}

std::optional<QMargins> ScreenFit::knownFrame(const FrameReport &report)
{
    if (!report.created)
        return std::nullopt;
    if (!report.margins.isNull())
        return report.margins;
    // Shown without margins: framed by nobody where nobody frames, but
    // under a window manager the frame may come after the window shows.
    if (report.exposed && !report.platformFrames)
        return QMargins();
    return std::nullopt;
}

QMargins ScreenFit::assumedFrame(const FrameReport &report)
{
    return knownFrame(report).value_or(kLikelyFrame);
}

bool ScreenFit::frameKnown(const QWidget &window)
{
    return knownFrame(frameReport(window)).has_value();
}

bool ScreenFit::placesItself(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    return !window.isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen
        || type == Qt::Desktop || window.isMaximized() || window.isFullScreen();
}

QRect ScreenFit::fitted(const QRect &wanted, const QRect &available, const QSize &least, const QMargins &frame)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize floor = least.boundedTo(room);
    QSize size = wanted.size().boundedTo(room).expandedTo(floor);
    int x = wanted.x();
    int y = wanted.y();
    x = qBound(available.left() + frame.left(), x, available.right() - frame.right() - size.width() + 1);
    y = qBound(available.top() + frame.top(), y, available.bottom() - frame.bottom() - size.height() + 1);
    return { QPoint(x, y), size };
}

QScreen *ScreenFit::screenOf(const QWidget &window)
{
    if (QScreen *under = QGuiApplication::screenAt(QRect(window.pos(), window.size()).center()))
        return under;
    if (const QWidget *parent = window.parentWidget())
        if (QScreen *screen = parent->window()->screen())
            return screen;
    return QGuiApplication::primaryScreen();
}

QSize ScreenFit::roomFor(const QWidget &window)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return window.size();
    const QMargins frame = assumedFrame(frameReport(window));
    const QRect available = screen->availableGeometry();
    return { available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom() };
}

std::optional<QRect> ScreenFit::fit(QWidget &window, const QSize &size, Qt::Orientations takesRoom)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return std::nullopt;
    QSize least = kLeastSize;
    // A window whose whole content wants less (a progress window) is not
    // grown past what it wants: the room would stand empty.
    if (const QSize wants = window.sizeHint(); wants.isValid())
        least = least.boundedTo(wants);
    if (QLayout *layout = window.layout())
        least = least.expandedTo(layout->totalMinimumSize());
    least = least.expandedTo(window.minimumSize());
    const FrameReport report = frameReport(window);
    const QMargins frame = assumedFrame(report);
    const QRect available = screen->availableGeometry();
    // The room a window takes is all there is, whatever its size now.
    const auto wanted = [&size, takesRoom](QRect client) {
        if (size.isValid())
            client.setSize(size);
        if (takesRoom & Qt::Horizontal)
            client.setWidth(QWIDGETSIZE_MAX);
        if (takesRoom & Qt::Vertical)
            client.setHeight(QWIDGETSIZE_MAX);
        return client;
    };
    if (!report.exposed) {
        // Not on the screen yet: pos() is the corner of the frame to come
        // and move() places it there; a window left unmoved keeps its
        // chance to be placed by its dialog or the window manager.
        const QPoint frameCorner(frame.left(), frame.top());
        const QRect place = fitted(wanted(QRect(window.pos() + frameCorner, window.size())), available, least, frame);
        if (place.size() != window.size())
            window.resize(place.size());
        const QPoint corner = place.topLeft() - frameCorner;
        if (corner != window.pos())
            window.move(corner);
        return std::nullopt;
    }
    // On the screen, the platform holds the client area where it is; the
    // widget's own idea of its frame (pos(), frameGeometry()) lags behind
    // until its next move, and takes a frame not reported yet for none, so
    // the client area is placed itself, with room for the frame.
    const QRect client = window.windowHandle()->geometry();
    const QRect place = fitted(wanted(client), available, least, frame);
    if (place != client)
        window.setGeometry(place);
    return place;
}

Qt::Orientations ScreenFit::roomTaken(const QWidget &window)
{
    const QSize room = roomFor(window);
    Qt::Orientations taken;
    if (window.width() >= room.width())
        taken |= Qt::Horizontal;
    if (window.height() >= room.height())
        taken |= Qt::Vertical;
    return taken;
}

void ScreenFit::open(QWidget &window, const QPoint &corner, const QSize &size)
{
    const QSize room = roomFor(window);
    window.resize(size.width() > 0 ? size.width() : room.width(), size.height() > 0 ? size.height() : room.height());
    window.move(corner);
    fit(window);
}

}  // namespace tiz::core
