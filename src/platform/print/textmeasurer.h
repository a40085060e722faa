#pragma once

#include "platform/print/printfont.h"

#include <QStringView>

namespace tiz::print {

// Measures text for layout, in twips at 100 %. Layout never measures on a
// device, so pages come out alike on the screen, the printer and in tests.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    virtual double textWidth(const PrintFont &font, QStringView text) const = 0;
    // The height of one line (ascent and descent).
    virtual double lineHeight(const PrintFont &font) const = 0;
};

}  // namespace tiz::print
