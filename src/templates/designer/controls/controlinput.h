#pragma once

#include <Qt>

class QGraphicsSceneMouseEvent;
class QKeyEvent;

namespace tiz::templates {

// Qt's input in the terms the shape and line controls pass on.
namespace ControlInput {
// The button bits: of the button that changed for a press or release,
// of the buttons held for a move.
int buttonOfPress(const QGraphicsSceneMouseEvent &event);
int buttonsHeld(const QGraphicsSceneMouseEvent &event);
int shiftOf(Qt::KeyboardModifiers modifiers);
// The virtual-key code of a key (letters and digits as their upper-case
// character); 0 for a key without one.
int keyCodeOf(const QKeyEvent &event);
}  // namespace ControlInput

}  // namespace tiz::templates
