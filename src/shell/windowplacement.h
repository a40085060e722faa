#pragma once

class QWidget;

namespace tiz::shell {

// The main window's position and size in the registry store (MainLeft,
// MainTop, MainWidth, MainHeight, in twips as single-precision number text).
class WindowPlacement
{
public:
    // Defaults 1000, 1000, 10500 and 6500 twips.
    static void restore(QWidget &window);
    // Nothing while the window is minimised. False when the store could not
    // be written.
    static bool save(const QWidget &window);
};

} // namespace tiz::shell
