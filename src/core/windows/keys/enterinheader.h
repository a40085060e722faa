#pragma once

class QKeyEvent;
class QWidget;

namespace tiz::core {

// Enter in a document window's boxes never saves it: only its Save button
// (clicked, or by its accelerator) does. Enter in a header box moves on to
// the next box, as Tab does; Enter on the lines with no cell being edited
// does nothing (a cell being edited ends its edit itself).
class EnterInHeader
{
public:
    enum class Answer { NotEnter, MoveOn, Nothing };
    // What the window does with a key its focused control left unhandled.
    static Answer of(const QWidget &window, const QKeyEvent &event, const QWidget &lines);
};

}  // namespace tiz::core
