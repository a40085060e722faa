/*
 * Converts between a template element's font fields and the QFont that the font dialog works with.
 * `of` builds a QFont from a label, data field or bar code, and `apply` writes a chosen QFont back
 * into the same kind. `wholePoints` keeps every size in whole points from 1 to 72. A bar code
 * keeps its own strikethrough flag, while labels and fields read and write a flag that the caller
 * holds.
 */
#include "templates/designer/properties/elementfont.h"

#include <algorithm>
#include <cmath>

namespace tiz::templates {

namespace elementfont_detail {

// Converts a pixel-sized font into points; for example, 24 px gives 18 points.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

template <typename Face>
QFont fontOfFace(const Face &face, bool strikethrough)
{
    QFont font(face.fontName.trimmed());
    // The stored size is rounded and clamped: 10.6 shows as 11, 0 as 1 and 100 as 72.
    font.setPointSize(std::clamp(int(std::lround(face.fontSize)), 1, 72));
    font.setBold(face.bold);
    font.setItalic(face.italic);
    font.setUnderline(face.underline);
    font.setStrikeOut(strikethrough);
    return font;
}

// Leaves the element's colour and character set untouched; the size passes through wholePoints, so
// it is stored already rounded and clamped.
template <typename Face>
void applyToFace(const QFont &chosen, Face &face)
{
    face.fontName = chosen.family();
    face.fontSize = ElementFont::wholePoints(chosen);
    face.bold = chosen.bold();
    face.italic = chosen.italic();
    face.underline = chosen.underline();
}

}  // namespace elementfont_detail

bool ElementFont::hasFont(const TemplateElement &element)
{
    return std::holds_alternative<LabelElement>(element.content)
           || std::holds_alternative<FieldElement>(element.content)
           || std::holds_alternative<BarCodeElement>(element.content);
}

QFont ElementFont::of(const TemplateElement &element, bool strikethrough)
{
    using namespace elementfont_detail;
    // A bar code uses its own strikethrough, and the parameter is ignored for it. An element kind
    // with no font gets a default QFont.
    if (const auto *code = std::get_if<BarCodeElement>(&element.content))
        return fontOfFace(*code, code->strikethrough);
    if (const auto *label = std::get_if<LabelElement>(&element.content))
        return fontOfFace(*label, strikethrough);
    if (const auto *field = std::get_if<FieldElement>(&element.content))
        return fontOfFace(*field, strikethrough);
    return QFont();
}

void ElementFont::apply(const QFont &chosen, TemplateElement &element, bool &strikethrough)
{
    using namespace elementfont_detail;
    // This mirrors `of`. A bar code stores strikeout in the element, labels and fields hand it
    // back through `strikethrough`, and any other kind is left unchanged.
    if (auto *code = std::get_if<BarCodeElement>(&element.content)) {
        applyToFace(chosen, *code);
        code->strikethrough = chosen.strikeOut();
    } else if (auto *label = std::get_if<LabelElement>(&element.content)) {
        applyToFace(chosen, *label);
        strikethrough = chosen.strikeOut();
    } else if (auto *field = std::get_if<FieldElement>(&element.content)) {
        applyToFace(chosen, *field);
        strikethrough = chosen.strikeOut();
    }
}

double ElementFont::wholePoints(const QFont &font)
{
    double points = font.pointSizeF();
    // pointSizeF is not positive when the font was sized in pixels, so the size is taken from the
    // pixels instead.
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() / elementfont_detail::kPixelsPerPoint;
    // lround rounds halves away from zero, so 10.5 points becomes 11.
    return std::clamp(double(std::lround(points)), 1.0, 72.0);
}

}  // namespace tiz::templates
