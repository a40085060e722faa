#pragma once

#include <QColor>
#include <cstdint>

namespace tiz::templates {

// A stored colour as the designer shows it. An RGB value is itself; a
// system colour is the desktop palette's colour of the same role (window,
// window text, caption text, highlight ...), as the desktop the template was
// designed on showed it, so that the bands and text boxes look like the
// paper they print on. A system colour without a palette role keeps the
// page colour of the standard scheme.
class DesignerColor
{
public:
    static QColor of(std::int32_t stored);
    // The same colour as a stored RGB value (0x00BBGGRR), for the print
    // painter that the designer draws its texts with.
    static std::int32_t storedRgbOf(std::int32_t stored);
};

}  // namespace tiz::templates
