#pragma once

#include <QColor>
#include <cstdint>

namespace tiz::templates {

// A stored colour as the designer shows it. An RGB value is itself; a
// system colour is this desktop's palette colour of the same role (window,
// window text, caption text, highlight ...), as the templates' authors saw
// them, so that the bands and text boxes look like the paper they print on
// rather than a fixed scheme's (whose caption text is black). Under a dark
// scheme, whose window colour is darker than its text, a role takes its
// light scheme's colour instead: paper stays white and text black. A system
// colour without a palette role keeps the page colour of the standard scheme.
class DesignerColor
{
public:
    static QColor of(std::int32_t stored);
    // The same colour as a stored RGB value (0x00BBGGRR), for the print
    // painter that the designer draws its texts with.
    static std::int32_t storedRgbOf(std::int32_t stored);
};

}  // namespace tiz::templates
