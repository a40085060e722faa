/*
 * Maps the user's Qt locale to a Windows locale identifier, that identifier to an ANSI code page,
 * and the code page to a font character set. For some code pages it also gives a face and size.
 * LocaleId packs the sublanguage ten bits above the primary language. LocaleCodePage looks for the
 * full identifier first, then for its low ten bits. LocaleCharset chains the two for the default
 * locale and writes its result into the font globals. Every table is searched in order and the
 * first match wins.
 */
#include "core/settings/localecharset.h"

#include "core/settings/globals.h"

#include <array>

namespace Module1 {

namespace {

// Returned for any locale without a known identifier; no code-page table has a row for it, so its
// code page is 0.
constexpr std::uint32_t kCustomLocale = 0x1000;

std::uint32_t makeLocaleId(std::uint32_t primary, std::uint32_t sublanguage)
{
    // For example, English in the United Kingdom gives (2 << 10) | 0x09 = 2057.
    return (sublanguage << 10) | primary;
}

// Croatian, Serbian and Bosnian share 0x1A, and both Norwegian forms share 0x14. Serbian and
// Bosnian get their sublanguage in LocaleId's switch before this table is reached, so only
// Croatian and the Norwegian forms end with sublanguage 1.
struct LanguageEntry
{
    QLocale::Language language;
    std::uint32_t primary;
};

// Primary language identifiers; the sub-language is 1 unless a territory or
// script below says otherwise.
constexpr std::array kLanguages{
    LanguageEntry{QLocale::English, 0x09},    LanguageEntry{QLocale::Japanese, 0x11},
    LanguageEntry{QLocale::Chinese, 0x04},    LanguageEntry{QLocale::Korean, 0x12},
    LanguageEntry{QLocale::Polish, 0x15},     LanguageEntry{QLocale::Czech, 0x05},
    LanguageEntry{QLocale::Slovak, 0x1B},     LanguageEntry{QLocale::Hungarian, 0x0E},
    LanguageEntry{QLocale::Slovenian, 0x24},  LanguageEntry{QLocale::Croatian, 0x1A},
    LanguageEntry{QLocale::Serbian, 0x1A},    LanguageEntry{QLocale::Bosnian, 0x1A},
    LanguageEntry{QLocale::Romanian, 0x18},   LanguageEntry{QLocale::Albanian, 0x1C},
    LanguageEntry{QLocale::Russian, 0x19},    LanguageEntry{QLocale::Ukrainian, 0x22},
    LanguageEntry{QLocale::Belarusian, 0x23}, LanguageEntry{QLocale::Bulgarian, 0x02},
    LanguageEntry{QLocale::Macedonian, 0x2F}, LanguageEntry{QLocale::Kazakh, 0x3F},
    LanguageEntry{QLocale::Kyrgyz, 0x40},     LanguageEntry{QLocale::Tatar, 0x44},
    LanguageEntry{QLocale::Mongolian, 0x50},  LanguageEntry{QLocale::Tajik, 0x28},
    LanguageEntry{QLocale::Bashkir, 0x6D},    LanguageEntry{QLocale::Greek, 0x08},
    LanguageEntry{QLocale::Turkish, 0x1F},    LanguageEntry{QLocale::Azerbaijani, 0x2C},
    LanguageEntry{QLocale::Uzbek, 0x43},      LanguageEntry{QLocale::Hebrew, 0x0D},
    LanguageEntry{QLocale::Arabic, 0x01},     LanguageEntry{QLocale::Persian, 0x29},
    LanguageEntry{QLocale::Urdu, 0x20},       LanguageEntry{QLocale::Estonian, 0x25},
    LanguageEntry{QLocale::Latvian, 0x26},    LanguageEntry{QLocale::Lithuanian, 0x27},
    LanguageEntry{QLocale::Vietnamese, 0x2A}, LanguageEntry{QLocale::Thai, 0x1E},
    LanguageEntry{QLocale::Hindi, 0x39},      LanguageEntry{QLocale::French, 0x0C},
    LanguageEntry{QLocale::German, 0x07},     LanguageEntry{QLocale::Spanish, 0x0A},
    LanguageEntry{QLocale::Italian, 0x10},    LanguageEntry{QLocale::Dutch, 0x13},
    LanguageEntry{QLocale::Portuguese, 0x16}, LanguageEntry{QLocale::Danish, 0x06},
    LanguageEntry{QLocale::Swedish, 0x1D},    LanguageEntry{QLocale::NorwegianBokmal, 0x14},
    LanguageEntry{QLocale::NorwegianNynorsk, 0x14}, LanguageEntry{QLocale::Finnish, 0x0B},
    LanguageEntry{QLocale::Icelandic, 0x0F},  LanguageEntry{QLocale::Catalan, 0x03},
    LanguageEntry{QLocale::Basque, 0x2D},     LanguageEntry{QLocale::Galician, 0x56},
    LanguageEntry{QLocale::Indonesian, 0x21}, LanguageEntry{QLocale::Malay, 0x3E},
    LanguageEntry{QLocale::Afrikaans, 0x36},  LanguageEntry{QLocale::Faroese, 0x38},
    LanguageEntry{QLocale::Swahili, 0x41},    LanguageEntry{QLocale::Irish, 0x3C},
    LanguageEntry{QLocale::Welsh, 0x52},
};

struct EnglishTerritory
{
    QLocale::Territory territory;
    std::uint32_t sublanguage;
};

// Only these territories give English an identifier; English of any other territory becomes the
// custom locale.
constexpr std::array kEnglishTerritories{
    EnglishTerritory{QLocale::UnitedStates, 1},  EnglishTerritory{QLocale::UnitedKingdom, 2},
    EnglishTerritory{QLocale::Australia, 3},     EnglishTerritory{QLocale::Canada, 4},
    EnglishTerritory{QLocale::NewZealand, 5},    EnglishTerritory{QLocale::Ireland, 6},
    EnglishTerritory{QLocale::SouthAfrica, 7},   EnglishTerritory{QLocale::Jamaica, 8},
    EnglishTerritory{QLocale::Belize, 10},       EnglishTerritory{QLocale::TrinidadAndTobago, 11},
    EnglishTerritory{QLocale::Zimbabwe, 12},     EnglishTerritory{QLocale::Philippines, 13},
    EnglishTerritory{QLocale::India, 16},        EnglishTerritory{QLocale::Malaysia, 17},
    EnglishTerritory{QLocale::Singapore, 18},
};

// The 13 English locales whose font settings are used as they stand.
constexpr std::array<std::uint32_t, 13> kPlainEnglishLocales{
    1033, 2057, 3081, 4105, 5129, 6153, 7177, 8201, 9225, 10249, 11273, 12297, 13321};

// In kLocaleCodePages, id is a full identifier; in kLanguageCodePages, it is a primary language
// only.
struct CodePageEntry
{
    std::uint32_t id;
    std::int32_t codePage;
};

// Locale identifiers whose code page differs from their primary language's.
constexpr std::array kLocaleCodePages{
    CodePageEntry{0x0404, 950},  CodePageEntry{0x0C04, 950},  CodePageEntry{0x1404, 950},
    CodePageEntry{0x0804, 936},  CodePageEntry{0x1004, 936},  CodePageEntry{0x0C1A, 1251},
    CodePageEntry{0x201A, 1251}, CodePageEntry{0x082C, 1251}, CodePageEntry{0x0843, 1251},
};

// Code pages by primary language.
constexpr std::array kLanguageCodePages{
    CodePageEntry{0x11, 932},  CodePageEntry{0x04, 936},  CodePageEntry{0x12, 949},
    CodePageEntry{0x15, 1250}, CodePageEntry{0x05, 1250}, CodePageEntry{0x1B, 1250},
    CodePageEntry{0x0E, 1250}, CodePageEntry{0x24, 1250}, CodePageEntry{0x1A, 1250},
    CodePageEntry{0x18, 1250}, CodePageEntry{0x1C, 1250}, CodePageEntry{0x19, 1251},
    CodePageEntry{0x22, 1251}, CodePageEntry{0x23, 1251}, CodePageEntry{0x02, 1251},
    CodePageEntry{0x2F, 1251}, CodePageEntry{0x3F, 1251}, CodePageEntry{0x40, 1251},
    CodePageEntry{0x44, 1251}, CodePageEntry{0x50, 1251}, CodePageEntry{0x28, 1251},
    CodePageEntry{0x6D, 1251}, CodePageEntry{0x08, 1253}, CodePageEntry{0x1F, 1254},
    CodePageEntry{0x2C, 1254}, CodePageEntry{0x43, 1254}, CodePageEntry{0x0D, 1255},
    CodePageEntry{0x01, 1256}, CodePageEntry{0x29, 1256}, CodePageEntry{0x20, 1256},
    CodePageEntry{0x25, 1257}, CodePageEntry{0x26, 1257}, CodePageEntry{0x27, 1257},
    CodePageEntry{0x2A, 1258}, CodePageEntry{0x1E, 874},  CodePageEntry{0x09, 1252},
    CodePageEntry{0x0C, 1252}, CodePageEntry{0x07, 1252}, CodePageEntry{0x0A, 1252},
    CodePageEntry{0x10, 1252}, CodePageEntry{0x13, 1252}, CodePageEntry{0x16, 1252},
    CodePageEntry{0x06, 1252}, CodePageEntry{0x1D, 1252}, CodePageEntry{0x14, 1252},
    CodePageEntry{0x0B, 1252}, CodePageEntry{0x0F, 1252}, CodePageEntry{0x03, 1252},
    CodePageEntry{0x2D, 1252}, CodePageEntry{0x56, 1252}, CodePageEntry{0x21, 1252},
    CodePageEntry{0x3E, 1252}, CodePageEntry{0x36, 1252}, CodePageEntry{0x38, 1252},
    CodePageEntry{0x41, 1252}, CodePageEntry{0x3C, 1252}, CodePageEntry{0x52, 1252},
};

struct CharsetEntry
{
    std::int32_t codePage;
    std::int32_t charset;
    const char16_t *fontName;  // nullptr: the empty text
    float fontSize;            // 0: unchanged
};

// A code page without a row here, including 0, leaves the character set at 1 and the face empty.
const std::array kCharsets{
    CharsetEntry{932, 128, u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 9},
    CharsetEntry{936, 134, u"\u5B8B\u4F53", 9},
    CharsetEntry{949, 129, u"\uAD74\uB9BC", 9},
    CharsetEntry{950, 136, u"\u65B0\u7D30\u660E\u9AD4", 9},
    CharsetEntry{1250, 238, nullptr, 0},
    CharsetEntry{1251, 204, nullptr, 0},
    CharsetEntry{1252, 0, nullptr, 0},
    CharsetEntry{1253, 161, nullptr, 0},
    CharsetEntry{1254, 162, nullptr, 0},
    CharsetEntry{1255, 177, nullptr, 0},
    CharsetEntry{1256, 178, nullptr, 0},
    CharsetEntry{1257, 186, nullptr, 0},
};

// Territories not listed (Macau, for example) fall to the script: traditional Chinese script gives
// 0x0404 and any other script gives 0x0804. Through kLocaleCodePages, these map to 950 and 936.
std::uint32_t chineseLocaleId(const QLocale &locale)
{
    switch (locale.territory()) {
    case QLocale::Taiwan:
        return 0x0404;
    case QLocale::HongKong:
        return 0x0C04;
    case QLocale::Singapore:
        return 0x1004;
    case QLocale::China:
        return 0x0804;
    default:
        return locale.script() == QLocale::TraditionalChineseScript ? 0x0404 : 0x0804;
    }
}

}  // namespace

std::uint32_t LocaleId(const QLocale &locale)
{
    // Serbian, Bosnian, Azerbaijani and Uzbek take a different identifier in Cyrillic script than
    // in any other.
    const bool cyrillic = locale.script() == QLocale::CyrillicScript;
    switch (locale.language()) {
    // The C locale is counted as English (United States), 1033, which is one of the plain English
    // locales.
    case QLocale::C:
        return 1033;
    case QLocale::English:
        for (const EnglishTerritory &entry : kEnglishTerritories) {
            if (entry.territory == locale.territory())
                return makeLocaleId(0x09, entry.sublanguage);
        }
        return kCustomLocale;
    case QLocale::Chinese:
        return chineseLocaleId(locale);
    case QLocale::Serbian:
        // For example, Serbian in Cyrillic gives 0x0C1A, which kLocaleCodePages lists as 1251. In
        // Latin it gives 0x081A, which is not listed and falls back to primary 0x1A, code page
        // 1250.
        return cyrillic ? 0x0C1A : 0x081A;
    case QLocale::Bosnian:
        return cyrillic ? 0x201A : 0x141A;
    case QLocale::Azerbaijani:
        return cyrillic ? 0x082C : 0x042C;
    case QLocale::Uzbek:
        return cyrillic ? 0x0843 : 0x0443;
    default:
        break;
    }
    // Every other known language takes sublanguage 1; German (0x07), for example, gives 0x0407.
    for (const LanguageEntry &entry : kLanguages) {
        if (entry.language == locale.language())
            return makeLocaleId(entry.primary, 1);
    }
    return kCustomLocale;
}

std::int32_t LocaleCodePage(std::uint32_t localeId)
{
    // Full identifiers are looked up first, so the Chinese and Cyrillic variants listed there take
    // their own code page rather than their primary language's.
    for (const CodePageEntry &entry : kLocaleCodePages) {
        if (entry.id == localeId)
            return entry.codePage;
    }
    if (localeId == kCustomLocale)
        return 0;
    // The low ten bits hold the primary language as makeLocaleId packs it; for example, 2057 &
    // 0x3FF = 0x09, code page 1252.
    const std::uint32_t primary = localeId & 0x3FF;
    for (const CodePageEntry &entry : kLanguageCodePages) {
        if (entry.id == primary)
            return entry.codePage;
    }
    return 0;
}

std::int32_t LocaleCharset()
{
    // QLocale() is the program's default locale, which is the system locale unless the program set
    // another.
    const std::uint32_t localeId = LocaleId(QLocale());
    // The 13 listed English identifiers return 0 at once and leave gFontCharset, gFontName and
    // gFontSize untouched. English in India, Malaysia or Singapore is not listed and goes on
    // through code page 1252. That path also yields 0 but clears gFontName.
    for (const std::uint32_t english : kPlainEnglishLocales) {
        if (english == localeId)
            return 0;
    }
    const std::int32_t codePage = LocaleCodePage(localeId);
    // The set stays 1 when the code page is 0 or has no row, as for English of an unlisted
    // territory.
    std::int32_t charset = 1;
    // The face is cleared before the search, so a row without a face, or no row at all, leaves the
    // main font's face empty.
    gFontName.clear();
    for (const CharsetEntry &entry : kCharsets) {
        if (entry.codePage != codePage)
            continue;
        // For example, code page 932 gives character set 128, its own face and size 9. Code page
        // 1251 gives 204, with the face left empty and the loaded size kept.
        charset = entry.charset;
        if (entry.fontName)
            gFontName = QString::fromUtf16(entry.fontName);
        if (entry.fontSize > 0)
            gFontSize = entry.fontSize;
        break;
    }
    gFontCharset = charset;
    return charset;
}

QString CutAtNul(const QString &text)
{
    // For example, "Arial" followed by NULs gives "Arial", and a NUL at the start gives the empty
    // text.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

}  // namespace Module1
