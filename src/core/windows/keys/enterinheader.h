#pragma once

class QKeyEvent;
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
    enum class Answer { NotEnter, MoveOn, Handled };
    // What the window does with a key its focused control left unhandled;
    // a focused button is pressed here.
    static Answer of(QWidget &window, const QKeyEvent &event, const QWidget &lines);
    // No button of the window is its default, drawn as the one an Enter
    // presses; call as the window shows (a dialog makes its first button
    // the default as it shows unless none may be).
    static void leaveNoButtonDefault(QWidget &window);
};

}  // namespace tiz::core
