/*
 * Lists and extracts the entries of a zip archive with libzip, keeping one Entry per file entry in
 * m_entries for the 1-based accessors. Directory() opens the archive read-only with consistency
 * checks and records the entries, skipping folder entries; setZipFile() empties that list. Unzip()
 * lists the entries first when the list is empty, then reopens the archive and streams each
 * selected entry through SafeFileWriter::replace, counting unpacked bytes against LargestOutput
 * and reporting them to Progress. The first failure ends the run, with its reason kept by fail()
 * for lastError().
 */
#include "core/database/cunzip.h"

#include "platform/ini/safefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <zip.h>

namespace {

// zip_discard closes the archive without writing anything back, which suits archives opened
// read-only, and the unique_ptr calls it on every return path.
struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// zip_open reports only an int code; it is turned into text through a zip_error_t, which must be
// finished with zip_error_fini.
QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// A method not listed is named by its number, for example "Method 14".
QString methodName(zip_uint16_t method)
{
    switch (method) {
    case ZIP_CM_STORE:
        return QStringLiteral("Stored");
    case ZIP_CM_DEFLATE:
        return QStringLiteral("Deflated");
    case ZIP_CM_DEFLATE64:
        return QStringLiteral("Deflate64");
    case ZIP_CM_BZIP2:
        return QStringLiteral("BZip2");
    default:
        return QStringLiteral("Method %1").arg(method);
    }
}

// An entry path that would leave the target folder ("../x", "/etc/x").
bool leavesFolder(const QString &path)
{
    // A leading slash or any backslash is rejected outright; otherwise only a whole ".." component
    // counts, so "a..b/c" passes while "a/../c" does not.
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return true;
    const QStringList parts = path.split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

} // namespace

void cUnzip::setZipFile(const QString &path)
{
    m_zipFile = path;
    m_entries.clear();
}

const cUnzip::Entry &cUnzip::entry(int index) const
{
    // An index out of range yields a default Entry (empty name, zero sizes, selected) instead of
    // failing.
    static const Entry none;
    return index >= 1 && index <= m_entries.size() ? m_entries.at(index - 1) : none;
}

int cUnzip::FileCompressionRatio(int index) const
{
    const Entry &e = entry(index);
    // The packed size as a whole percent of the unpacked size, truncated: 300 packed of 1000 gives
    // 30; an empty entry gives 0 rather than dividing by zero.
    return e.size > 0 ? int(e.packedSize * 100 / e.size) : 0;
}

void cUnzip::setFileSelected(int index, bool selected)
{
    if (index >= 1 && index <= m_entries.size())
        m_entries[index - 1].selected = selected;
}

bool cUnzip::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool cUnzip::Directory()
{
    m_entries.clear();
    m_lastError.clear();
    // The list is cleared before the checks, so a failed read leaves no entries of an earlier
    // archive.
    if (!QFileInfo(m_zipFile).isFile())
        return fail(QStringLiteral("Cannot find the archive %1.").arg(m_zipFile));
    int code = 0;
    Archive archive(zip_open(QFile::encodeName(m_zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        return fail(QStringLiteral("%1 is no readable zip archive: %2").arg(m_zipFile, openError(code)));
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            return fail(QStringLiteral("%1 is no readable zip archive: %2")
                            .arg(m_zipFile, QString::fromUtf8(zip_strerror(archive.get()))));
        Entry e;
        e.path = QString::fromUtf8(stat.name);
        // "docs/a.txt" gives folder "docs" and name "a.txt"; "a.txt" gives no folder; "docs/"
        // gives an empty name and is skipped as a folder entry.
        const int slash = e.path.lastIndexOf(QLatin1Char('/'));
        e.name = e.path.mid(slash + 1);
        e.folder = slash > 0 ? e.path.left(slash) : QString();
        if (e.name.isEmpty())
            continue; // a folder entry
        e.size = qint64(stat.size);
        e.packedSize = qint64(stat.comp_size);
        e.date = QDateTime::fromSecsSinceEpoch(qint64(stat.mtime));
        e.crc = stat.crc;
        e.method = methodName(stat.comp_method);
        e.encrypted = stat.encryption_method != ZIP_EM_NONE;
        m_entries.append(e);
    }
    return true;
}

bool cUnzip::Unzip()
{
    m_lastError.clear();
    m_boundReached = false;
    m_stopped = false;
    if (m_zipFile.isEmpty())
        return fail(QStringLiteral("No archive file is named."));
    // Listing anew also resets every entry to selected; an archive with no file entries is listed
    // again on each call and extracts nothing.
    if (m_entries.isEmpty() && !Directory())
        return false;
    if (!QDir().mkpath(UnzipFolder))
        return fail(QStringLiteral("Cannot make the folder %1.").arg(UnzipFolder));
    int code = 0;
    Archive archive(zip_open(QFile::encodeName(m_zipFile).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return fail(QStringLiteral("%1 is no readable zip archive: %2").arg(m_zipFile, openError(code)));

    const QDir target(UnzipFolder);
    // The sizes the archive states for the selected entries, used only as the total passed to
    // Progress.
    qint64 total = 0;
    for (const Entry &e : std::as_const(m_entries))
        total += e.selected ? e.size : 0;
    qint64 unpacked = 0;
    for (const Entry &e : std::as_const(m_entries)) {
        if (!e.selected)
            continue;
        // Only checked when folder names are kept, since only then is the stored path joined below
        // UnzipFolder.
        if (UseFolderNames && leavesFolder(e.path))
            return fail(QStringLiteral("The entry %1 lies outside the archive's folder.").arg(e.path));
        const QString path = target.filePath(UseFolderNames ? e.path : e.name);
        // A kept file counts as done and adds nothing to the unpacked count.
        if (QFileInfo::exists(path) && !OverwriteExisting)
            continue;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(QStringLiteral("Cannot make the folder for %1.").arg(path));
        zip_file_t *file = zip_fopen(archive.get(), e.path.toUtf8().constData(), 0);
        if (!file)
            return fail(QStringLiteral("Cannot read %1 from %2: %3")
                            .arg(e.path, m_zipFile, QString::fromUtf8(zip_strerror(archive.get()))));
        // Written whole or not at all; a full disk is named as such.
        QString readError;
        QString writeError;
        const bool written = tiz::ini::SafeFileWriter::replace(
            path,
            [this, file, &readError, &unpacked, total](char *buffer, qint64 size, QString *) -> qint64 {
                // Never more than one byte past the bound is read: that
                // byte tells an entry that reaches past it.
                if (LargestOutput > 0)
                    size = qMin(size, LargestOutput + 1 - unpacked);
                const zip_int64_t read = zip_fread(file, buffer, zip_uint64_t(size));
                if (read < 0) {
                    readError = QString::fromUtf8(zip_file_strerror(file));
                    return read;
                }
                // The count runs across all entries of this run, so the bound covers the selected
                // entries together. Example: LargestOutput 100 with 90 already unpacked caps the
                // request at 11 bytes; reading all 11 makes 101, sets m_boundReached and returns
                // -1, so the writer abandons the file.
                unpacked += read;
                if (LargestOutput > 0 && unpacked > LargestOutput) {
                    m_boundReached = true;
                    return -1;
                }
                // Progress is consulted only when bytes were read; its false answer is recorded
                // before the writer is told to stop.
                if (read > 0 && Progress && !Progress(unpacked, total)) {
                    m_stopped = true;
                    return -1;
                }
                return read;
            },
            &writeError);
        zip_fclose(file);
        // The bound and the stop are checked before readError and written, because the -1 returned
        // for them also makes the write fail, and their own message is the one reported.
        if (m_boundReached)
            return fail(QStringLiteral("The entry %1 of %2 unpacks to more than %3 bytes.")
                            .arg(e.path, m_zipFile)
                            .arg(LargestOutput));
        if (m_stopped)
            return fail(QStringLiteral("The unzip was stopped."));
        if (!readError.isEmpty())
            return fail(QStringLiteral("The entry %1 of %2 is damaged: %3").arg(e.path, m_zipFile, readError));
        if (!written)
            return fail(QStringLiteral("Cannot write %1: %2.").arg(path, writeError));
    }
    return true;
}
