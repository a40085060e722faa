#pragma once

#include "core/printsettings/documentprintsection.h"
#include "platform/print/printfont.h"

#include <QString>
#include <cstdint>

namespace tiz::layouts {

// A font group of a fixed layout: the font and its colour (0x00BBGGRR).
struct LayoutFont
{
    print::PrintFont font;
    std::int32_t color = 0;
};

// The captions, switches and font groups of one document kind as the fixed
// layouts read them from the kind's section of the settings file. Values
// convert as the print-options dialog writes them; a value that does not
// convert counts as the key's default.
class LayoutSettings
{
public:
    explicit LayoutSettings(core::DocumentPrintSection section);
    static LayoutSettings read(const QString &settingsPath, const QString &kind);
    // The same, for a document whose screen template gives `screenCaptions`.
    static LayoutSettings read(const QString &settingsPath, const QString &kind, QMap<int, QString> screenCaptions);

    const QString &kind() const { return m_section.kind(); }

    // Caption n: the stored text as it stands (present but empty gives "").
    QString label(int n, const QString &defaultText) const;
    // Switch n as a number; absent or not a number: 0 (off).
    double switchNumber(int n) const;
    bool switchIsOne(int n) const { return switchNumber(n) == 1; }
    bool switchIsSet(int n) const { return switchNumber(n) != 0; }
    // Font group n (1 to 6) with the documents' defaults ("Arial", 12 for the
    // title, 10 elsewhere); the character set only where the layout reads it.
    LayoutFont font(int group, bool readCharset = false) const;
    // A font group whose size and boldness default otherwise (the statement
    // title is 14 points and bold by default); no character set.
    LayoutFont font(int group, double defaultSize, bool defaultBold) const;

    // Conversions of stored texts.
    static double fontSizeOf(const QString &text);  // leading number, else 0
    static std::int32_t integerOr(const QString &text, std::int32_t fallback);
    static bool styleOf(const QString &text);  // "True"/"False"

private:
    core::DocumentPrintSection m_section;
};

}  // namespace tiz::layouts
