#pragma once

#include <QColor>
#include <cstdint>

namespace tiz::templates {

// A stored colour as the designer shows it. An RGB value is itself; a
// system colour (window, window text, caption text, highlight ...) is the
// colour its role had in the light scheme the templates were drawn under,
// whatever this desktop's scheme: the page and its bands are paper white
// and text is black, as they print, so that black lines stay visible under
// a dark scheme and under a light one whose selection text is dark alike.
// A system colour without such a role keeps the standard scheme's colour.
class DesignerColor
{
public:
    static QColor of(std::int32_t stored);
    // The same colour as a stored RGB value (0x00BBGGRR), for the print
    // painter that the designer draws its texts with.
    static std::int32_t storedRgbOf(std::int32_t stored);
};

}  // namespace tiz::templates
