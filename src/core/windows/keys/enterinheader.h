#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

namespace tiz::core {

// Enter in a document window's boxes never saves it: only its Save button
// (pressed, or by its accelerator) does. Enter in a header box moves on to
// the next box, as Tab does; Enter on a focused button presses it, as Space
// does; Enter on the lines with no cell being edited does nothing (a cell
// being edited ends its edit itself).
class EnterInHeader
{
public:
    // Whether `event`, a key the window's focused control left unhandled,
    // was an Enter, now handled so.
    static bool handled(QWidget &window, const QKeyEvent &event, const QWidget &lines);
    // The same in a window of boxes and buttons only. Where the window has
    // a default button, an Enter in a box presses it while it is shown (and
    // does nothing while it is disabled) instead of moving on.
    static bool handled(QWidget &window, const QKeyEvent &event, QPushButton *defaultButton = nullptr);
    // No button of the window is its default, drawn as the one an Enter
    // presses; call as the window shows (a dialog makes its first button
    // the default as it shows unless none may be).
    static void leaveNoButtonDefault(QWidget &window);
};

}  // namespace tiz::core
