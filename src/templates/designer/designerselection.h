#pragma once

namespace tiz::templates {

// No element is selected.
inline constexpr int noDesignerSelection = -1;

// The designer's selected element: the id of an element of the open
// designer's DesignerDocument (an index into elements()), or
// noDesignerSelection. The property commands (font, bar-code properties,
// picture, delete) act on it. A click on an element selects it; a cleared
// template clears it. Mouse editing reads and sets it too.
extern int gDesignerSelection;

}  // namespace tiz::templates
