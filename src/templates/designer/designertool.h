#pragma once

#include <QString>

namespace tiz::templates {

// The element kind the designer's next rubber band creates: "label",
// "shape", "image", "field", "line" or "barcode"; set by the tool buttons.
extern QString gDesignerTool;

// The kind word of tool button `Option1`(index).
QString designerToolOfButton(int index);

}  // namespace tiz::templates
