#pragma once

#include "core/printsettings/printfont.h"
#include "platform/ini/profilefile.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace tiz::core {

// The captions, switches and fonts of one document kind, as stored in the
// kind's section of Pradmoor.ini (the section is named after the kind).
// Read once, in one pass over the file, and then looked up: a page asks for
// dozens of keys. Every reader passes its own defaults, so a missing file,
// section or key never fails a reader; an unreadable file reads as empty too.
class DocumentPrintSection
{
public:
    explicit DocumentPrintSection(QString kind, QList<ini::ProfileEntry> entries = {});

    // The section `kind` of the settings file at `settingsPath`; an earlier
    // build's wrong captions there are mended, in the file too, the first
    // time the section is read (core/printsettings/earliercaptions.h).
    static DocumentPrintSection read(const QString &settingsPath, const QString &kind);

    const QString &kind() const { return m_kind; }
    // True when the file existed but could not be read (every key then
    // takes its default).
    bool readFailed() const { return m_readFailed; }

    QString value(const QString &key, const QString &defaultValue) const;
    // The key's text; nullopt when the section holds no such key.
    std::optional<QString> stored(const QString &key) const;
    // Caption n ("Label<n>") as stored; nullopt when the section holds none
    // or an empty one (given back: the company's caption prints).
    std::optional<QString> storedLabel(int n) const;
    // Caption n as print takes it: given on this machine (stored in the
    // section by Page Options), else given by the document's screen
    // template, else `defaultValue`, the layout's own.
    QString label(int n, const QString &defaultValue) const;
    // The captions the document's screen template gives print ("Label<n>"
    // by n), kept in the company database and so the same on every machine.
    void setScreenTemplateCaptions(QMap<int, QString> captions) { m_screenCaptions = std::move(captions); }
    const QMap<int, QString> &screenTemplateCaptions() const { return m_screenCaptions; }
    // Switch n ("Check<n>"): set when the stored text is the number 1; an
    // absent key or a text that is not a number is not set.
    bool check(int n) const;
    bool isSet(const QString &checkKey) const;
    // Font group n ("Font<n>Name", "Font<n>Size", "Font<n>Bold",
    // "Font<n>Italic", "Font<n>Underline", "Font<n>Strikethru"); absent keys
    // take the given defaults.
    PrintFont font(int n, const PrintFont &defaults) const;

    // "True" (any letter case) or a number other than 0.
    static bool readsAsTrue(const QString &text);

private:
    void mendEarlierCaptionsOnce(const QString &settingsPath);

    QString m_kind;
    QList<ini::ProfileEntry> m_entries;
    QMap<int, QString> m_screenCaptions;
    bool m_readFailed = false;
};

}  // namespace tiz::core
