#pragma once

#include <QString>

namespace tiz::templates {

// What the shape and line controls pass on to the designer, unchanged, with
// the id of the element they show. Buttons and shift states are bit sets
// (left 1, right 2, middle 4; shift 1, ctrl 2, alt 4); X and Y are twips
// from the control's top-left corner; key codes are virtual-key codes
// (46 Delete). Resized follows a change of the control's size. A label's
// box passes on its focus and keys the same way.
class DesignerControlEvents
{
public:
    virtual ~DesignerControlEvents() = default;
    virtual void controlMouseDown(int elementId, int button, int shift, double x, double y) = 0;
    virtual void controlMouseMove(int elementId, int button, int shift, double x, double y) = 0;
    virtual void controlMouseUp(int elementId, int button, int shift, double x, double y) = 0;
    virtual void controlKeyDown(int elementId, int keyCode, int shift) = 0;
    virtual void controlResized(int elementId) = 0;
    // A label's box took the keyboard focus; a key went down in it, with the
    // characters it types. True when the box took the key.
    virtual void labelGotFocus(int) {}
    virtual bool labelKeyDown(int, int, int, const QString &) { return false; }
};

}  // namespace tiz::templates
