/*
 * Wraps one document kind's print section and turns its stored texts into numbers, flags and fonts
 * for the fixed layouts. Both read() overloads build the section from the settings file and the
 * kind; the second also gives the section the screen template's captions before wrapping it.
 * Switch and font keys are built from a prefix and a number ("Check3", "Font2Size"). Each lookup
 * passes a default text that the conversion helpers then parse, so a missing key and a value that
 * does not parse give the same result.
 */
#include "layouts/kit/layoutsettings.h"

#include "core/values/fieldvalues.h"

#include <QLocale>

namespace tiz::layouts {

LayoutSettings::LayoutSettings(core::DocumentPrintSection section) : m_section(std::move(section)) {}

LayoutSettings LayoutSettings::read(const QString &settingsPath, const QString &kind)
{
    return LayoutSettings(core::DocumentPrintSection::read(settingsPath, kind));
}

LayoutSettings LayoutSettings::read(const QString &settingsPath, const QString &kind, QMap<int, QString> screenCaptions)
{
    core::DocumentPrintSection section = core::DocumentPrintSection::read(settingsPath, kind);
    section.setScreenTemplateCaptions(std::move(screenCaptions));
    return LayoutSettings(std::move(section));
}

QString LayoutSettings::label(int n, const QString &defaultText) const
{
    return m_section.label(n, defaultText);
}

double LayoutSettings::switchNumber(int n) const
{
    // The default text "0" means an absent switch and a stored switch that does not parse both
    // give 0.
    const QString text = m_section.value(QStringLiteral("Check") + QString::number(n), QStringLiteral("0"));
    bool ok = false;
    // Parsing uses the C locale, so "1.5" reads the same whatever the system locale is.
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? number : 0;
}

LayoutFont LayoutSettings::font(int group, bool readCharset) const
{
    // Group 1 defaults to 12 points and every other group to 10. The other overload sets the
    // character set to 0; it is replaced here only when asked, so Font3Charset "186" gives 186.
    LayoutFont result = font(group, group == 1 ? 12 : 10, false);
    if (readCharset)
        result.font.charset
            = integerOr(m_section.value(QStringLiteral("Font%1Charset").arg(group), QStringLiteral("0")), 0);
    return result;
}

LayoutFont LayoutSettings::font(int group, double defaultSize, bool defaultBold) const
{
    // Each property's key is the prefix followed by the property name, so group 4's size is read
    // from "Font4Size".
    const QString prefix = QStringLiteral("Font") + QString::number(group);
    const auto valueOr = [&](const char *what, const QString &fallback) {
        return m_section.value(prefix + QLatin1String(what), fallback);
    };
    LayoutFont result;
    result.font.name = valueOr("Name", QStringLiteral("Arial"));
    result.font.size = fontSizeOf(valueOr("Size", QString::number(defaultSize)));
    result.font.bold = styleOf(valueOr("Bold", defaultBold ? QStringLiteral("True") : QStringLiteral("False")));
    result.font.italic = styleOf(valueOr("Italic", QStringLiteral("False")));
    result.font.underline = styleOf(valueOr("Underline", QStringLiteral("False")));
    // Asked with a trailing blank; the key is found without it.
    result.font.strikethrough = styleOf(valueOr("Strikethru ", QStringLiteral("False")));
    // A colour text that is not an integer, or that lies outside int32, falls back to 0.
    result.color = integerOr(valueOr("Color", QStringLiteral("0")), 0);
    result.font.charset = 0;
    return result;
}

double LayoutSettings::fontSizeOf(const QString &text)
{
    return Module1::LeadingNumber(text);
}

std::int32_t LayoutSettings::integerOr(const QString &text, std::int32_t fallback)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    // A text such as "3000000000" parses as a 64-bit number but is above INT32_MAX, so it gives
    // the fallback instead of wrapping around.
    if (!ok || number < INT32_MIN || number > INT32_MAX)
        return fallback;
    return std::int32_t(number);
}

bool LayoutSettings::styleOf(const QString &text)
{
    return core::DocumentPrintSection::readsAsTrue(text);
}

}  // namespace tiz::layouts
