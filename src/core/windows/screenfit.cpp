/*
 * Fits a top-level widget's client area into the available area of its screen. `fit` gathers the
 * least size (the fixed least, the layout's and the widget's own minimum), the frame margins, and
 * the wanted client rectangle from `pos()` and `size()`. It lets `fitted` clamp that rectangle,
 * then resizes and moves only where something changed. `open` sizes a window from a stored size or
 * its screen's room, places it and then fits it.
 */
#include "core/windows/screenfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tiz::core {

namespace {

    // The decoration a window manager is likely to add while the window has
    // none yet (not created): a title bar and thin borders.
    constexpr QMargins kLikelyFrame { 4, 30, 4, 4 };

    QMargins frameMargins(const QWidget &window)
    {
        // Until the frame is known, a likely title bar and borders are assumed, so a fitted title
        // bar does not land above the screen.
        if (!ScreenFit::frameKnown(window))
            return kLikelyFrame;
        const QRect frame = window.frameGeometry();
        const QRect client = window.geometry();
        // Each side is the gap between frame and client rectangles.
        return { client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                 frame.bottom() - client.bottom() };
    }

}  // namespace

bool ScreenFit::frameKnown(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    // Without a platform window nothing is framed yet, so the frame counts as unknown.
    if (!window.testAttribute(Qt::WA_WState_Created) || !handle)
        return false;
    // A created window that is not on the screen yet reads as unframed; one
    // that is shown without a frame (no window manager) has none.
    return handle->isExposed() || !handle->frameMargins().isNull();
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
    // The least size gives way to the room, so a small screen still shows the whole window.
    const QSize floor = least.boundedTo(room);
    QSize size = wanted.size().boundedTo(room).expandedTo(floor);
    int x = wanted.x();
    int y = wanted.y();
    // Example: on a 1920x1080 area with frame {4,30,4,4}, an 800x600 window wanted at (100,900)
    // keeps x 100, and y is bounded to [30, 1079-4-600+1] = 476.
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
    // With no screen, the window's current size counts as its room.
    if (!screen)
        return window.size();
    const QMargins frame = frameMargins(window);
    const QRect available = screen->availableGeometry();
    return { available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom() };
}

void ScreenFit::fit(QWidget &window)
{
    QScreen *screen = screenOf(window);
    if (!screen)
        return;
    QSize least = kLeastSize;
    if (QLayout *layout = window.layout())
        least = least.expandedTo(layout->totalMinimumSize());
    // A widget minimum larger than the least wins, even beyond the room.
    least = least.expandedTo(window.minimumSize());
    const QMargins frame = frameMargins(window);
    // pos() is the frame's corner, shown or not.
    const QPoint frameCorner(frame.left(), frame.top());
    const QRect wanted(window.pos() + frameCorner, window.size());
    const QRect place = fitted(wanted, screen->availableGeometry(), least, frame);
    if (place.size() != window.size())
        window.resize(place.size());
    // move() places the frame's corner.
    const QPoint corner = place.topLeft() - frameCorner;
    if (corner != window.pos())
        window.move(corner);
}

void ScreenFit::open(QWidget &window, const QPoint &corner, const QSize &size)
{
    const QSize room = roomFor(window);
    // A side of 0 or less takes the room on that side.
    window.resize(size.width() > 0 ? size.width() : room.width(), size.height() > 0 ? size.height() : room.height());
    window.move(corner);
    fit(window);
}

}  // namespace tiz::core
