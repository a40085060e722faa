#pragma once

#include <QString>
#include <cstdint>

namespace Module1 {

struct MainFont
{
    QString name;  // empty: every control keeps its designed face
    float size = 8;
    std::int32_t charset = 1;  // 1: taken from the locale
    std::int32_t color = 0;    // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
};

// Section Main_Font of the main settings file. A value that does not read as
// its kind (a size that is not a number, a flag other than True/False) gives
// that value's default, so a damaged file never stops the program.
class MainFontSettings
{
public:
    static MainFont read(const QString &settingsPath);
    static bool write(const QString &settingsPath, const MainFont &font);
};

// Reads the main font into the font globals; a character set of 1 is
// replaced by the locale's (LocaleCharset).
void LoadMainFont();

}  // namespace Module1
