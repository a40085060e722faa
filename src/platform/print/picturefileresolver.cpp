/*
 * Finds template picture files on a case-sensitive file system. It walks each part of the path,
 * matching folder entries while ignoring case. When that fails, it looks for the bare file name in
 * the application folder.
 */
#include "platform/print/picturefileresolver.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tiz::print {

namespace {

// The entry of `folder` whose name equals `name` ignoring case.
QString entryIgnoringCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // The exact name is tried first, which spares listing the folder.
    if (dir.exists(name))
        return dir.filePath(name);
    // Hidden entries are listed too, so a matching hidden name is not skipped.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

}  // namespace

QString PictureFileResolver::findIgnoringCase(const QString &path)
{
    if (QFileInfo(path).isFile())
        return path;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // A relative path is walked from the process's current folder; an absolute one from the root.
    QString current = path.startsWith(u'/') ? QStringLiteral("/") : QDir::currentPath();
    for (const QString &part : parts) {
        current = entryIgnoringCase(current, part);
        // A part with no match in its folder ends the search.
        if (current.isEmpty())
            return {};
    }
    return QFileInfo(current).isFile() ? current : QString();
}

QString PictureFileResolver::resolve(const QString &storedPath, const QString &applicationFolder)
{
    QString path = storedPath.trimmed();
    if (path.isEmpty())
        return {};
    path.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // "C:\Pics\Logo.BMP" becomes "/Pics/Logo.BMP". A path that had a drive is never joined to the
    // application folder, even when, like "C:Logo.bmp", it is left relative.
    const bool hadDrive = path.contains(drive);
    path.remove(drive);
    // "pics\logo.bmp" with application folder /app becomes /app/pics/logo.bmp.
    if (!path.startsWith(u'/') && !hadDrive && !applicationFolder.isEmpty())
        path = QDir(applicationFolder).filePath(path);
    const QString found = findIgnoringCase(path);
    if (!found.isEmpty())
        return found;
    // The last part, e.g. "Logo.BMP". It is empty when the path ends in "/", and then there is no
    // fallback.
    const QString name = path.section(u'/', -1);
    if (name.isEmpty() || applicationFolder.isEmpty())
        return {};
    const QString inApplicationFolder = entryIgnoringCase(applicationFolder, name);
    return QFileInfo(inApplicationFolder).isFile() ? inApplicationFolder : QString();
}

}  // namespace tiz::print
