/*
 * Builds the opening and closing mark-up of the six fonts once from a print section and keeps it
 * by font number, so each wrap or append only joins strings. A number out of range falls back to
 * the page defaults, which are rebuilt on that call.
 */
#include "reports/html/htmlfonttext.h"

#include "core/printsettings/documentprintsection.h"
#include "reports/html/htmlescape.h"
#include "reports/pagevalues.h"

#include <cmath>

namespace tiz::reports {

HtmlFontText::HtmlFontText(const core::DocumentPrintSection &section)
{
    // Index 0 of both arrays stays empty, so a font number indexes the arrays directly.
    for (int n = 1; n <= kFontCount; ++n) {
        const core::PrintFont font = section.font(n, pageDefaults());
        m_opening[n] = opening(font);
        m_closing[n] = closing(font);
    }
}

QString HtmlFontText::wrap(const QString &text, int n) const
{
    QString out;
    append(out, text, n);
    return out;
}

void HtmlFontText::append(QString &out, const QString &text, int n) const
{
    // A font number outside 1 to 6 gets the Arial 12 default mark-up, built here on each call
    // rather than read from the arrays.
    if (n < 1 || n > kFontCount) {
        out += opening(pageDefaults());
        HtmlEscape::append(out, text);
        out += closing(pageDefaults());
        return;
    }
    out += m_opening[n];
    HtmlEscape::append(out, text);
    out += m_closing[n];
}

core::PrintFont HtmlFontText::pageDefaults()
{
    core::PrintFont font;
    font.name = QStringLiteral("Arial");
    font.sizeText = QStringLiteral("12");
    return font;
}

int HtmlFontText::htmlSize(double points)
{
    // The product is cut to float before rounding, so a double product lying just off a half can
    // land on the half itself. 12 points gives 3.6 and so 4, and 8 points gives 2.4 and so 2.
    const float product = static_cast<float>(points * 0.3);
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(product));
}

QString HtmlFontText::opening(const core::PrintFont &font)
{
    QString tags;
    if (font.bold)
        tags += QLatin1String("<B>");
    if (font.italic)
        tags += QLatin1String("<I>");
    if (font.underline)
        tags += QLatin1String("<U>");
    if (font.strikethru)
        tags += QLatin1String("<S>");
    // The face is escaped because it sits inside a quoted attribute. The size follows SIZE= as
    // PageValues::generalNumber writes it.
    return tags + QLatin1String("<FONT FACE=\"") + HtmlEscape::text(font.name) + QLatin1String("\" SIZE=")
           + PageValues::generalNumber(htmlSize(font.points())) + QLatin1Char('>');
}

QString HtmlFontText::closing(const core::PrintFont &font)
{
    QString tags = QStringLiteral("</FONT>");
    if (font.strikethru)
        tags += QLatin1String("</S>");
    if (font.underline)
        tags += QLatin1String("</U>");
    if (font.italic)
        tags += QLatin1String("</I>");
    if (font.bold)
        tags += QLatin1String("</B>");
    return tags;
}

}  // namespace tiz::reports
