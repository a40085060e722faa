/*
 * Translates Qt mouse buttons, keyboard modifiers and keys into the bit sets and virtual-key codes
 * that DesignerControl hands to DesignerControlEvents.
 */
#include "templates/designer/controls/controlinput.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace tiz::templates {

namespace controlinput_detail {

// Left 1, right 2, middle 4; other buttons are ignored. For example, left plus middle gives 5.
int bitsOf(Qt::MouseButtons buttons)
{
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= 1;
    if (buttons & Qt::RightButton)
        bits |= 2;
    if (buttons & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

struct KeyCode
{
    int qtKey;
    int code;
};
// Keys outside the letter, digit and function-key ranges; Return and Enter both map to 13.
const KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Return, 13},  {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},     {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},    {Qt::Key_Up, 38},      {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
};

}  // namespace controlinput_detail

int ControlInput::buttonOfPress(const QGraphicsSceneMouseEvent &event)
{
    // button() names only the button that changed, so a release reports the released one.
    return controlinput_detail::bitsOf(event.button());
}

int ControlInput::buttonsHeld(const QGraphicsSceneMouseEvent &event)
{
    return controlinput_detail::bitsOf(event.buttons());
}

// Shift 1, Ctrl 2, Alt 4; other modifiers are not counted. For example, Shift with Alt gives 5.
int ControlInput::shiftOf(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

int ControlInput::keyCodeOf(const QKeyEvent &event)
{
    const int key = event.key();
    // Qt's key values for A to Z and 0 to 9 equal the upper-case Latin-1 codes, for example 65 for
    // A.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;  // the same codes as the characters
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    for (const controlinput_detail::KeyCode &known : controlinput_detail::kKeyCodes)
        if (known.qtKey == key)
            return known.code;
    return 0;
}

}  // namespace tiz::templates
