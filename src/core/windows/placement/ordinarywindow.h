#pragma once

class QWidget;

namespace tiz::core {

// The editors, the designer and the preview are windows a user works in for
// long: they are ordinary windows of the desktop, not dialogs kept above the
// main window. Every window manager then offers them what it offers any
// window (minimise, maximise, restore) and lets the user bring the main
// window in front of them. Modality is the caller's, as before: a window
// run modally still holds the program's other windows until it closes.
class OrdinaryWindow
{
public:
    // Call from the window's constructor, before it is first shown.
    static void apply(QWidget &window);
};

}  // namespace tiz::core
