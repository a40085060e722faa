/*
 * Reads and writes the six main-font values of section Main_Font through modINI, and loads them
 * into the font globals. Reading passes each text through lenient parsers that fall back to the
 * MainFont default. Writing stores the same keys in forms those parsers accept back.
 */
#include "core/settings/mainfontsettings.h"

#include "core/settings/globals.h"
#include "core/settings/localecharset.h"
#include "core/settings/modini.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace Module1 {

namespace {

const QString kMainFontSection = QStringLiteral("Main_Font");

// Tries the C locale first and then the user's, so "8.5" always reads and "8,5" reads where the
// comma is the decimal mark. Infinite and NaN values are refused.
std::optional<double> number(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::int32_t integerOr(const QString &text, std::int32_t fallback)
{
    const auto value = number(text);
    if (!value)
        return fallback;
    // Rounds to the nearest integer, so "3.7" gives 4; a value outside the int32 range gives the
    // fallback instead.
    const double rounded = std::nearbyint(*value);
    if (rounded < std::numeric_limits<std::int32_t>::min()
        || rounded > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(rounded);
}

float sizeOr(const QString &text, float fallback)
{
    const auto value = number(text);
    // Negative sizes and sizes too big for a float give the fallback; 0 is accepted.
    if (!value || *value < 0 || *value > std::numeric_limits<float>::max())
        return fallback;
    return static_cast<float>(*value);
}

bool flagOr(const QString &text, bool fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any other number counts as a flag that is true when nonzero: "-1" gives true and "0" gives
    // false.
    if (const auto value = number(trimmed))
        return *value != 0;
    return fallback;
}

QString boolText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

MainFont MainFontSettings::read(const QString &settingsPath)
{
    const auto get = [&](const char *key, const char *defaultValue) {
        return modINI::GetProfileValue(settingsPath, kMainFontSection, QString::fromLatin1(key),
                                       QString::fromLatin1(defaultValue));
    };
    // The text defaults handed to the file parse to the MainFont defaults, so a missing key and an
    // unreadable one give the same value. The face is taken as it stands.
    const MainFont defaults;
    MainFont font;
    font.name = get("FontName", "");
    font.size = sizeOr(get("FontSize", "8"), defaults.size);
    font.charset = integerOr(get("FontCharset", "1"), defaults.charset);
    font.color = integerOr(get("ForeColor", "0"), defaults.color);
    font.bold = flagOr(get("FontBold", "False"), defaults.bold);
    font.italic = flagOr(get("FontItalic", "False"), defaults.italic);
    return font;
}

bool MainFontSettings::write(const QString &settingsPath, const MainFont &font)
{
    const auto put = [&](const char *key, const QString &value) {
        return modINI::PutProfileValue(settingsPath, kMainFontSection, QString::fromLatin1(key), value);
    };
    bool written = put("FontName", font.name);
    // put is evaluated before &&, so every key is still written after an earlier failure; the
    // result is false if any write failed.
    written = put("FontSize", QString::number(font.size)) && written;
    written = put("FontCharset", QString::number(font.charset)) && written;
    written = put("ForeColor", QString::number(font.color)) && written;
    written = put("FontBold", boolText(font.bold)) && written;
    written = put("FontItalic", boolText(font.italic)) && written;
    return written;
}

void LoadMainFont()
{
    const MainFont font = MainFontSettings::read(modINI::MainSettingsPath());
    gFontName = font.name;
    gFontSize = font.size;
    gFontCharset = font.charset;
    gFontColor = font.color;
    gFontBold = font.bold;
    gFontItalic = font.italic;
    // LocaleCharset may overwrite the gFontName and gFontSize just loaded, so it must come after
    // them. For a plain English locale it returns 0 without storing it, and this assignment stores
    // it.
    if (gFontCharset == 1)
        gFontCharset = LocaleCharset();
}

}  // namespace Module1
