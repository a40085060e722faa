#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWidget;

namespace tiz::core {

// Keeps top-level windows inside the available area of their screen: a
// stored size larger than the screen shrinks to fit (never below a usable
// least), and a stored position off the screen comes back onto it.
class ScreenFit
{
public:
    // The least size a window is given when its screen allows it, unless
    // its content wants less.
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

    // Fits `window` to its screen now, at `size` where one is given (the
    // size the program wants for it) and else at the size it has; in the
    // orientations of `takesRoom` it takes all the room its screen leaves.
    // Once the window is on the screen, returns the client area the fit
    // asked for, or found right.
    static std::optional<QRect> fit(QWidget &window, const QSize &size = {}, Qt::Orientations takesRoom = {});

    // The orientations in which `window` takes all the room its screen
    // leaves with the frame it has or is likely to get.
    static Qt::Orientations roomTaken(const QWidget &window);

    // Opens `window` with its frame's corner at `corner` and `size` as its
    // client size, where a side of 0 or less (nothing stored) takes the
    // screen's room: a first opening shows the whole window on a small
    // screen and uses a larger one. Then fits it.
    static void open(QWidget &window, const QPoint &corner, const QSize &size = {});

    // What is known of a window's frame at one moment. A window manager
    // frames a window some time after it is shown, and the platform may
    // report it on the screen (exposed) before it reports the frame: until
    // the margins come, a frame is still to come, unless the platform draws
    // no frames at all (offscreen, a bare frame buffer).
    struct FrameReport
    {
        bool created = false;         // the window has its platform window
        bool exposed = false;         // on the screen
        QMargins margins;             // as the platform reports them now
        bool platformFrames = true;   // a window manager may frame windows
    };
    static FrameReport frameReport(const QWidget &window);
    // The window's frame when it is known; nothing while one may still come.
    static std::optional<QMargins> knownFrame(const FrameReport &report);
    // The frame a fit leaves room for: the known one, else a likely one.
    static QMargins assumedFrame(const FrameReport &report);

    // Whether the window's frame is known (see knownFrame): until then its
    // frame is guessed.
    static bool frameKnown(const QWidget &window);

    // False for popups, tool tips and maximised windows, which place
    // themselves.
    static bool placesItself(const QWidget &window);
};

}  // namespace tiz::core
