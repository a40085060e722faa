#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Writes a zip archive of the listed files. The archive is written beside its
// final path (in a tiz::ini::PartialFolder) and put in place only when
// complete, so an older archive of the same name is replaced whole, a failed
// run leaves it as it was, and a killed one leaves what the next start
// removes.
class cZip
{
public:
    QString ZipFile;
    // Keep the folder of each file in its entry name (false: the name alone).
    bool StoreFolderNames = false;
    // A file pattern naming a folder takes the files below it too.
    bool RecurseSubDirs = false;
    // Store the files as they are, unpacked (a file packed already).
    bool StoreOnly = false;
    // Told how far the archive is written (`written` of `total`) a few
    // times a second; false stops it there, the archive as it was.
    std::function<bool(qint64 written, qint64 total)> Progress;
    // Asked once the archive is whole, before it replaces ZipFile: false
    // stops it there too, the archive as it was; after it nothing stops it.
    std::function<bool()> BeforePlacing;
    bool stopped() const { return m_stopped; }

    void ClearFileSpecs() { m_specs.clear(); }
    // A file path, or a folder path with a wildcard name ("dir/*.idb").
    void AddFileSpec(const QString &spec) { m_specs << spec; }
    int FileSpecCount() const { return int(m_specs.size()); }
    // 1-based, in the order the file patterns were added.
    QString FileSpec(int index) const { return m_specs.value(index - 1); }

    // Runs the archiving. False with the reason in lastError() when a file
    // cannot be read, matches nothing, or the archive cannot be written.
    bool Zip();
    const QString &lastError() const { return m_lastError; }

private:
    bool fail(const QString &message);
    // Renames the archive `built` over ZipFile.
    bool putInPlace(const QString &built);

    QStringList m_specs;
    QString m_lastError;
    bool m_stopped = false;
};
