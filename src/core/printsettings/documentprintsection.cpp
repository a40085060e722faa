#include "core/printsettings/documentprintsection.h"

#include "core/printsettings/earliercaptions.h"
#include "core/settings/modini.h"

#include <QLocale>

namespace tiz::core {

DocumentPrintSection::DocumentPrintSection(QString kind, QList<ini::ProfileEntry> entries)
    : m_kind(std::move(kind)), m_entries(std::move(entries))
{
}

DocumentPrintSection DocumentPrintSection::read(const QString &settingsPath, const QString &kind)
{
    QList<ini::ProfileEntry> entries;
    const bool read = modINI::GetProfileSection(settingsPath, kind, entries);
    DocumentPrintSection section(kind, read ? entries : QList<ini::ProfileEntry>());
    section.m_readFailed = !read;
    if (read)
        section.mendEarlierCaptionsOnce(settingsPath);
    return section;
}

void DocumentPrintSection::mendEarlierCaptionsOnce(const QString &settingsPath)
{
    if (!EarlierCaptions::mayHold(m_kind) || stored(EarlierCaptions::mendedKey()))
        return;
    QList<ini::ProfileEntry> mended = EarlierCaptions::mend(m_kind, m_entries);
    // A section without an earlier caption is left as it is: the first
    // caption this build writes there marks it (GivenCaptions).
    if (mended.isEmpty())
        return;
    mended.append({ EarlierCaptions::mendedKey(), QStringLiteral("1") });
    // Read-only settings are still read mended; the next read tries again.
    if (modINI::PutProfileValues(settingsPath, m_kind, mended))
        m_entries.append(mended.constLast());
}

std::optional<QString> DocumentPrintSection::stored(const QString &key) const
{
    const QString wanted = key.trimmed();
    for (const ini::ProfileEntry &entry : m_entries) {
        if (entry.key.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    return std::nullopt;
}

QString DocumentPrintSection::value(const QString &key, const QString &defaultValue) const
{
    return stored(key).value_or(defaultValue.left(ini::ProfileFile::MaxValueLength));
}

std::optional<QString> DocumentPrintSection::storedLabel(int n) const
{
    // An empty caption is one given back (a Page Options box emptied): the
    // company's caption prints and shows again, as where none is stored.
    std::optional<QString> given = stored(QStringLiteral("Label") + QString::number(n));
    if (given && given->isEmpty())
        return std::nullopt;
    return given;
}

QString DocumentPrintSection::label(int n, const QString &defaultValue) const
{
    if (const std::optional<QString> given = storedLabel(n))
        return *given;
    if (const auto screen = m_screenCaptions.constFind(n); screen != m_screenCaptions.cend())
        return *screen;
    return defaultValue.left(ini::ProfileFile::MaxValueLength);
}

bool DocumentPrintSection::check(int n) const
{
    return isSet(QStringLiteral("Check") + QString::number(n));
}

bool DocumentPrintSection::isSet(const QString &checkKey) const
{
    bool ok = false;
    const double number = QLocale::c().toDouble(value(checkKey, QStringLiteral("0")).trimmed(), &ok);
    return ok && number == 1.0;
}

PrintFont DocumentPrintSection::font(int n, const PrintFont &defaults) const
{
    const QString prefix = QStringLiteral("Font") + QString::number(n);
    const auto flag = [&](const char *name, bool fallback) {
        return readsAsTrue(value(prefix + QLatin1String(name),
                                 fallback ? QStringLiteral("True") : QStringLiteral("False")));
    };
    PrintFont font;
    font.name = value(prefix + QStringLiteral("Name"), defaults.name);
    font.sizeText = value(prefix + QStringLiteral("Size"), defaults.sizeText);
    font.bold = flag("Bold", defaults.bold);
    font.italic = flag("Italic", defaults.italic);
    font.underline = flag("Underline", defaults.underline);
    font.strikethru = flag("Strikethru", defaults.strikethru);
    return font;
}

bool DocumentPrintSection::readsAsTrue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    return ok && number != 0.0;
}

}  // namespace tiz::core
