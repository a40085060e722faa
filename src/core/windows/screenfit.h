#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace tiz::core {

// Keeps top-level windows inside the available area of their screen: a
// stored size larger than the screen shrinks to fit (never below a usable
// least), and a stored position off the screen comes back onto it.
class ScreenFit
{
public:
    // The least size a window is given when its screen allows it.
    static constexpr QSize kLeastSize { 400, 300 };

    // Where a window wanting `wanted` (its client area) goes on a screen
    // whose available area is `available`, with `frame` around the client
    // area; at least `least` (and its layout's least) when the screen allows.
    static QRect fitted(const QRect &wanted, const QRect &available, const QSize &least, const QMargins &frame);

    // The screen a window is on, or will be on when it shows: the screen
    // under its centre, else its parent's, else the primary one.
    static QScreen *screenOf(const QWidget &window);

    // The most a window's client area can take on its screen.
    static QSize roomFor(const QWidget &window);

    // Fits `window` to its screen now.
    static void fit(QWidget &window);

    // Opens `window` with its frame's corner at `corner` and `size` as its
    // client size, where a side of 0 or less (nothing stored) takes the
    // screen's room: a first opening shows the whole window on a small
    // screen and uses a larger one. Then fits it.
    static void open(QWidget &window, const QPoint &corner, const QSize &size = {});

    // Whether the window manager has framed the window: until then its
    // frame is guessed.
    static bool frameKnown(const QWidget &window);

    // False for popups, tool tips and maximised windows, which place
    // themselves.
    static bool placesItself(const QWidget &window);
};

}  // namespace tiz::core
