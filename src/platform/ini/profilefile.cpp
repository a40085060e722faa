/*
 * Reads and writes a settings file of "[section]" headers and "key=value" lines, always through
 * ProfileCache, which supplies the file's lines, whether they end in CRLF, and a per-read memo of
 * parsed sections in ProfileText::sections. Reads trim blanks, match names without regard to case,
 * take the first matching key of the first matching section, strip one pair of enclosing quotes
 * and cut values to MaxValueLength. Writes first check every entry, then edit a copy of the cached
 * lines with putProfileLine and replace the file whole through SafeFileWriter. On success the
 * cache is told the new lines; on failure it forgets the path. Each public call clears m_error
 * first, and a failure sets it.
 */
#include "platform/ini/profilefile.h"

#include "platform/ini/profilecache.h"
#include "platform/ini/safefilewriter.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace tiz::ini {

namespace {

// Only a space and a tab count as blanks here, for names as well as values.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only blanks and tabs: other white space (U+0085, U+00A0) can be part of a
// value, e.g. of an enciphered password.
QString trimBlanks(const QString &text)
{
    // Worked example: "  a b\t" gives begin 2 and end 5, so the result is "a b"; an all-blank text
    // ends with begin equal to end and gives the empty text.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString stripEnclosingQuotes(const QString &text)
{
    // At least two characters are needed, so a lone quote is kept as it is; "'x'" becomes x,
    // "\"x'" stays unchanged, and "\"\"" becomes the empty text.
    if (text.size() >= 2) {
        const QChar first = text.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && text.back() == first)
            return text.mid(1, text.size() - 2);
    }
    return text;
}

QString cutToMaximum(const QString &text)
{
    // Both stored values and defaults pass through here, so any value handed out is at most 199
    // characters long.
    if (text.size() <= ProfileFile::MaxValueLength)
        return text;
    qsizetype length = ProfileFile::MaxValueLength;
    // If character 199 is the first half of a surrogate pair, the cut would split that pair, so
    // only 198 characters are kept.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a "[name]" line; nullopt for any other line.
std::optional<QString> sectionName(const QString &line)
{
    // Worked example: "  [ Main ] x" trims to "[ Main ] x", close is 7, and mid(1, 6) gives " Main
    // ", which trims to "Main". A header without "]" uses the rest of the line, so "[abc" gives
    // "abc".
    const QString trimmed = trimBlanks(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = trimmed.size();
    return trimBlanks(trimmed.mid(1, close - 1));
}

// The key of a "key=value" line; nullopt for any other line.
std::optional<QString> keyName(const QString &line)
{
    // The split is at the first "=", so the value may itself hold "=": "a = b=c" has the key "a".
    // A line that starts with "=" yields the empty key.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    return trimBlanks(line.left(equals));
}

// The entries of the first section of that name, in file order; only the
// first of a key that stands twice counts, as a single read finds it.
QList<ProfileEntry> entriesOf(const QStringList &lines, const QString &section)
{
    QList<ProfileEntry> entries;
    const QString wantedSection = trimBlanks(section);
    bool inSection = false;
    for (const QString &line : lines) {
        if (const auto name = sectionName(line)) {
            // A second header ends the section being read, so a later section with the same name
            // is never consulted.
            if (inSection)
                break;
            inSection = sameName(*name, wantedSection);
            continue;
        }
        if (!inSection)
            continue;
        const auto name = keyName(line);
        if (!name)
            continue;
        // A linear search over the entries found so far keeps only the first occurrence of a key,
        // which matches the one value() returns.
        const bool seen = std::any_of(entries.cbegin(), entries.cend(), [&](const ProfileEntry &entry) {
            return sameName(entry.key, *name);
        });
        if (seen)
            continue;
        // Quotes are stripped only after trimming, so "  'x'  " reads as x.
        const QString stored = trimBlanks(line.mid(line.indexOf(QLatin1Char('=')) + 1));
        entries.append({*name, cutToMaximum(stripEnclosingQuotes(stored))});
    }
    return entries;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The section's entries, worked out once per read of the file.
const QList<ProfileEntry> &sectionOf(ProfileText &text, const QString &section)
{
    // The memo key is lower-cased and trimmed, so "Main", " MAIN " and "main" share one parsed
    // entry list.
    const QString name = trimBlanks(section).toLower();
    auto found = text.sections.find(name);
    if (found == text.sections.end())
        found = text.sections.insert(name, entriesOf(text.lines, section));
    return *found;
}

}  // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::notAFileMessage(const QString &path)
{
    return QStringLiteral("The settings file %1 is not a regular file.").arg(path);
}

QString ProfileFile::value(const QString &section, const QString &key,
                           const QString &defaultValue) const
{
    std::shared_ptr<ProfileText> content;
    m_error.clear();
    switch (ProfileCache::read(m_path, content, m_error)) {
    case ProfileCache::Outcome::Missing:
        // A missing file is not an error, so the default is returned, cut to the same maximum as
        // stored values.
        return cutToMaximum(defaultValue);
    case ProfileCache::Outcome::Failed:
        // An unreadable file gives the empty text rather than the default; only errorString()
        // tells the two apart.
        return {};
    case ProfileCache::Outcome::Read:
        break;
    }
    // The key is trimmed to match the trimmed keys that entriesOf stores.
    const QString wantedKey = trimBlanks(key);
    for (const ProfileEntry &entry : sectionOf(*content, section)) {
        if (sameName(entry.key, wantedKey))
            return entry.value;
    }
    return cutToMaximum(defaultValue);
}

bool ProfileFile::readSection(const QString &section, QList<ProfileEntry> &entries) const
{
    // Clearing first means a missing file, or a failed read, leaves no stale entries behind.
    entries.clear();
    std::shared_ptr<ProfileText> content;
    m_error.clear();
    switch (ProfileCache::read(m_path, content, m_error)) {
    case ProfileCache::Outcome::Missing:
        return true;
    case ProfileCache::Outcome::Failed:
        return false;
    case ProfileCache::Outcome::Read:
        break;
    }
    entries = sectionOf(*content, section);
    return true;
}

bool ProfileFile::setValue(const QString &section, const QString &key, const QString &value)
{
    return setValues(section, { ProfileEntry { key, value } });
}

namespace {

// Puts "key=value" into the section of `lines`, adding the section or the key
// where missing; false when the line already read so.
bool putProfileLine(QStringList &lines, const QString &sectionText, const QString &keyText, const QString &value)
{
    // The new line carries the value exactly as given, without quotes or blanks around "=".
    const QString newLine = keyText + QLatin1Char('=') + value;
    qsizetype sectionStart = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (const auto name = sectionName(line)) {
            if (sectionStart >= 0)
                break;
            if (sameName(*name, sectionText)) {
                sectionStart = i;
                // insertAt ends up one past the last non-blank line of the section. For ["[A]",
                // "x=1", "", "[B]"] it is 2, so a new key goes in before the blank line that
                // separates the sections.
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (!trimBlanks(line).isEmpty())
            insertAt = i + 1;
        const auto name = keyName(line);
        if (name && sameName(*name, keyText)) {
            // A line that already reads so is not written again: a list
            // stores its unchanged settings each time it loads.
            if (line == newLine)
                return false;
            // Only the first line with that key is rewritten, which is the same line a read takes.
            lines[i] = newLine;
            return true;
        }
    }
    if (sectionStart < 0) {
        // A missing section is appended at the end of the file, header first.
        lines.append(QLatin1Char('[') + sectionText + QLatin1Char(']'));
        lines.append(newLine);
    } else {
        lines.insert(insertAt, newLine);
    }
    return true;
}

}  // namespace

bool ProfileFile::setValues(const QString &section, const QList<ProfileEntry> &entries)
{
    // Every entry is checked before the file is read, so one bad entry leaves the file untouched.
    const QString sectionText = trimBlanks(section);
    m_error.clear();
    for (const ProfileEntry &entry : entries) {
        const QString keyText = trimBlanks(entry.key);
        // An empty name would not read back. A line break would split the line. "=" in a key would
        // move the split point, a key starting with "[" would read as a header, and "]" in the
        // section would end the header early.
        if (sectionText.isEmpty() || keyText.isEmpty() || hasLineBreak(sectionText)
            || hasLineBreak(keyText) || hasLineBreak(entry.value) || keyText.contains(QLatin1Char('='))
            || keyText.startsWith(QLatin1Char('[')) || sectionText.contains(QLatin1Char(']'))) {
            m_error = QStringLiteral("The setting %1 of [%2] cannot be stored: it would break the "
                                     "lines of the settings file.")
                          .arg(keyText, sectionText);
            return false;
        }
    }

    std::shared_ptr<ProfileText> content;
    // A missing file continues with no content, so the file is created with just the new lines.
    if (ProfileCache::read(m_path, content, m_error) == ProfileCache::Outcome::Failed)
        return false;
    // The lines are copied, so the cached text stays unchanged unless the write succeeds.
    QStringList lines = content ? content->lines : QStringList();
    const bool crlf = content && content->crlf;
    bool changed = false;
    for (const ProfileEntry &entry : entries)
        changed = putProfileLine(lines, sectionText, trimBlanks(entry.key), entry.value) || changed;
    if (!changed)
        return true;

    const QString separator = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // A link is followed: the file it names gets the new content.
    const QFileInfo info(m_path);
    // Writing to the link's target keeps the link: renaming the new file over m_path itself would
    // replace the link with a regular file.
    const QString target = info.isSymLink() ? info.symLinkTarget() : m_path;
    QString reason;
    // The separator is appended at the end as well, so every line, the last included, ends with
    // the file's own line ending.
    if (!SafeFileWriter::replace(target, (lines.join(separator) + separator).toUtf8(), &reason)) {
        // The cache drops the path, so the next read goes back to the file on disk.
        ProfileCache::forget(m_path);
        m_error = QStringLiteral("The settings file %1 cannot be written: %2").arg(m_path, reason);
        return false;
    }
    ProfileCache::wrote(m_path, lines, crlf);
    return true;
}

QString ProfileFile::unusableReason() const
{
    const QFileInfo info(m_path);
    // A path that does not exist yet is usable, because setValues() creates the file.
    if (info.exists() && !info.isFile())
        return notAFileMessage(m_path);
    return {};
}

}  // namespace tiz::ini
