#pragma once

#include "core/printsettings/printfont.h"
#include "preview/options/printsettingsfamily.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <array>

namespace tiz::preview {

// One font group of a print-settings section as the dialogs edit it.
struct PrintFontSetting
{
    core::PrintFont font;
    QString colorText = QStringLiteral("0");    // 0x00BBGGRR as decimal text
    QString charsetText = QStringLiteral("0");  // documents only
};

// The print-settings section of one kind in Pradmoor.ini: captions,
// switches, fonts and, for documents, the tax keys, with the family's
// defaults for absent keys. Reads through the read-only section reader the
// pages use, so every reader agrees on the keys.
class DocumentPrintSettings
{
public:
    explicit DocumentPrintSettings(QString section);

    const QString &section() const { return m_section; }
    PrintSettingsFamily family() const { return m_family; }

    // Reads the section (absent keys take the family's defaults). False when
    // the file exists but cannot be read; the defaults are then in place.
    bool load(const QString &settingsPath);
    // Writes every key of the family but the captions, and the captions
    // changed since load() (every caption when none was loaded). A caption
    // over 199 characters (line breaks counted as one character each) is
    // refused before anything is written; *error names it.
    bool save(const QString &settingsPath, QString *error) const;

    // Caption n as typed; line breaks are kept (stored as "¦").
    QString label(int n) const { return m_labels.value(n); }
    void setLabel(int n, const QString &text) { m_labels[n] = text; }
    // Whether the section held caption n when load() read it.
    bool captionStored(int n) const { return m_storedLabels.contains(n); }
    bool check(int n) const { return m_checks.value(n); }
    void setCheck(int n, bool on) { m_checks[n] = on; }
    const PrintFontSetting &font(int n) const { return m_fonts[std::size_t(n - 1)]; }
    PrintFontSetting &font(int n) { return m_fonts[std::size_t(n - 1)]; }

    // Documents: the tax keys as the editors store them.
    QString taxRate, taxRate2;
    bool calcTax = false, calcTax2 = false, taxShipping = false, taxShipping2 = false;
    // Documents and payments: print through a template ("True") or the
    // fixed layout.
    bool optTemplate = false;
    // The template file the designer proposes for the kind.
    QString templateFile;

    // The logo of every kind (section InventoryMain, key Logo); the
    // application folder's "3DLRSIGN.WMF" while the key is absent.
    static QString logo(const QString &settingsPath);
    static bool saveLogo(const QString &settingsPath, const QString &path, QString *error);

    // Captions go to the file on one line: a line break is stored as "¦".
    static QString storedCaption(const QString &typed);
    static QString typedCaption(const QString &stored);

private:
    QString m_section;
    PrintSettingsFamily m_family;
    QMap<int, QString> m_labels;
    QMap<int, QString> m_loadedLabels;  // as load() showed them
    QSet<int> m_storedLabels;           // held by the section at load()
    QMap<int, bool> m_checks;
    std::array<PrintFontSetting, PrintSettingsKeys::FontCount> m_fonts;
};

}  // namespace tiz::preview
