#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace Module1 {

// The character set of the main font for the user's locale (the default
// QLocale). Also stores it in gFontCharset and, for the Far-East code pages
// and the other known ones, sets gFontName (and gFontSize) as the locale
// requires. English locales give 0 and change nothing else.
std::int32_t LocaleCharset();
// The Windows locale identifier that corresponds to a Qt locale; 0x1000 (a
// locale without one) for languages the table does not know.
std::uint32_t LocaleId(const QLocale &locale);
// The ANSI code page of a locale identifier; 0 for a locale without one.
std::int32_t LocaleCodePage(std::uint32_t localeId);
// The part before the first NUL character; the whole text when it has none.
QString CutAtNul(const QString &text);

}  // namespace Module1
