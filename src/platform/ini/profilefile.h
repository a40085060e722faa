#pragma once

#include <QList>
#include <QString>

namespace tiz::ini {

// One "key=value" line of a section as value() would return it.
struct ProfileEntry
{
    QString key;
    QString value;
};

// A settings file of sections and "key=value" lines with the semantics the
// program relies on: sections and keys found without regard to letter case,
// surrounding blanks dropped, one pair of enclosing quotes (single or double)
// stripped, values read back at most 199 characters long, defaults for what
// is missing. A value written anywhere is seen by the next read (the file
// is read again whenever it changed; see ProfileCache). Files are written as UTF-8,
// readable and writable by their owner only.
class ProfileFile
{
public:
    static constexpr int MaxValueLength = 199;

    explicit ProfileFile(QString path);

    const QString &path() const { return m_path; }

    // The stored value, or the default when the file, the section or the key
    // is missing; the empty text when the file exists but cannot be read.
    QString value(const QString &section, const QString &key, const QString &defaultValue) const;

    // Every key of the section in file order, read in one pass with the
    // rules of value() (a key that appears twice counts with its first
    // value). A missing file or section gives no entries; false only when
    // the file exists but cannot be read.
    bool readSection(const QString &section, QList<ProfileEntry> &entries) const;

    // Writes the value, creating the file and the section when missing. False
    // when the file cannot be written or a name or the value would break the
    // file's line structure (a line break, "=" in a key, "]" in a section).
    // The file is replaced whole: after a failed write (a full disk) the old
    // file is there as it was.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // Several values of one section in one write, checked as setValue()
    // checks each: none is written when one cannot be.
    bool setValues(const QString &section, const QList<ProfileEntry> &entries);

    // Why the latest value() or setValue() failed; empty after success.
    const QString &errorString() const { return m_error; }
    // Why a file at the path cannot serve as a settings file (a directory,
    // a pipe, a device); empty when it can or does not exist yet.
    QString unusableReason() const;
    static QString notAFileMessage(const QString &path);

private:
    QString m_path;
    mutable QString m_error;
};

}  // namespace tiz::ini
