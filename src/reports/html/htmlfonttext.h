#pragma once

#include "core/printsettings/printfont.h"

#include <QString>
#include <array>

namespace tiz::core {
class DocumentPrintSection;
}

namespace tiz::reports {

// The mark-up of the six font groups of a page: style tags (B, I, U, S in
// this order) around a FONT tag with the face and the HTML size. The fonts
// are read from the kind's section once, when the object is made.
class HtmlFontText
{
public:
    static constexpr int kFontCount = 6;

    explicit HtmlFontText(const core::DocumentPrintSection &section);

    // The text, escaped, wrapped in the mark-up of font n (1 to 6).
    QString wrap(const QString &text, int n) const;
    // The same, appended to `out`.
    void append(QString &out, const QString &text, int n) const;
    // The mark-up before and after the text of font n (1 to 6), for pages
    // that join it with their own.
    const QString &openingOf(int n) const { return m_opening[n]; }
    const QString &closingOf(int n) const { return m_closing[n]; }

    // The pages' own defaults for absent keys: Arial, 12, no styles.
    static core::PrintFont pageDefaults();
    // HTML font size of a point size: size × 0.3 in single precision, to the
    // nearest whole number with halves to the even neighbour (15 gives 4).
    static int htmlSize(double points);
    // The opening and closing mark-up of one font.
    static QString opening(const core::PrintFont &font);
    static QString closing(const core::PrintFont &font);

private:
    std::array<QString, kFontCount + 1> m_opening;
    std::array<QString, kFontCount + 1> m_closing;
};

}  // namespace tiz::reports
