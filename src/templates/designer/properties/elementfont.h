#pragma once

#include "templates/text/templateelement.h"

#include <QFont>

namespace tiz::templates {

// The font of a label, data field or bar code as the font dialog shows and
// sets it: face, whole points from 1 to 72, bold, italic, underline and
// strikethrough. The dialog offers no colour and no character set, so the
// element keeps both.
class ElementFont
{
public:
    // False for the kinds without a font.
    static bool hasFont(const TemplateElement &element);
    // `strikethrough` is the designer's own for labels and fields.
    static QFont of(const TemplateElement &element, bool strikethrough);
    static void apply(const QFont &chosen, TemplateElement &element, bool &strikethrough);
    // A dialog's size in whole points, 1 to 72.
    static double wholePoints(const QFont &font);
};

}  // namespace tiz::templates
