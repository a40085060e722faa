#include "core/database/czip.h"

#include "platform/ini/partialfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <zip.h>

namespace {

// libzip tells how far the archive is written as a fraction, and asks
// whether to cancel at each piece; the caller is told at most every so
// many milliseconds.
struct ZipWatch
{
    static constexpr int kSteps = 1000;
    static constexpr qint64 kTellEveryMilliseconds = 50;

    const std::function<bool(qint64, qint64)> &tell;
    double done = 0;
    bool stopped = false;
    QElapsedTimer sinceTold;

    static void progressed(zip_t *, double fraction, void *state) { static_cast<ZipWatch *>(state)->done = fraction; }
    static int cancel(zip_t *, void *state)
    {
        auto *watch = static_cast<ZipWatch *>(state);
        if (!watch->stopped && (!watch->sinceTold.isValid() || watch->sinceTold.elapsed() >= kTellEveryMilliseconds)) {
            watch->sinceTold.start();
            watch->stopped = !watch->tell(qint64(watch->done * kSteps), kSteps);
        }
        return watch->stopped ? 1 : 0;
    }
};

struct ArchiveFile
{
    QString path;
    QString entryName;
};

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The entry name of a file: its name alone, or its path without the leading
// separator when folder names are kept.
QString entryNameOf(const QFileInfo &file, const QDir &base, bool storeFolderNames, bool below)
{
    if (storeFolderNames) {
        QString path = file.absoluteFilePath();
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        return path;
    }
    // Files found in subfolders keep the part of their path below the
    // pattern's folder, so two of one name do not collide.
    return below ? base.relativeFilePath(file.absoluteFilePath()) : file.fileName();
}

} // namespace

bool cZip::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool cZip::Zip()
{
    m_lastError.clear();
    m_stopped = false;
    if (ZipFile.trimmed().isEmpty())
        return fail(QStringLiteral("No archive file is named."));
    if (m_specs.isEmpty())
        return fail(QStringLiteral("No file to archive is named."));

    QList<ArchiveFile> files;
    for (const QString &spec : m_specs) {
        const QFileInfo info(spec);
        const QDir base = info.isDir() ? QDir(info.absoluteFilePath()) : info.absoluteDir();
        const QStringList filters = info.isDir()
            ? QStringList { QStringLiteral("*") }
            : QStringList { info.fileName() };
        if (info.isFile()) {
            files.append({ info.absoluteFilePath(), entryNameOf(info, base, StoreFolderNames, false) });
            continue;
        }
        if (!hasWildcard(info.fileName()) && !(info.isDir() && RecurseSubDirs))
            return fail(QStringLiteral("Cannot find the file %1.").arg(spec));
        QDirIterator found(base.absolutePath(), filters, QDir::Files | QDir::Hidden,
            RecurseSubDirs ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        bool any = false;
        while (found.hasNext()) {
            const QFileInfo file(found.next());
            files.append({ file.absoluteFilePath(),
                entryNameOf(file, base, StoreFolderNames, RecurseSubDirs) });
            any = true;
        }
        if (!any)
            return fail(QStringLiteral("No file matches %1.").arg(spec));
    }

    // The archive is built in a partial folder beside it (where libzip
    // makes its own temporary file) and renamed over the old archive only
    // when complete: a discarded run leaves the old archive as it was, and
    // a killed one leaves what the next start removes.
    const tiz::ini::PartialFolder building(ZipFile);
    if (!building.isValid())
        return fail(QStringLiteral("Cannot write the archive %1: %2").arg(ZipFile, building.errorString()));
    const QString built = building.filePath(QFileInfo(ZipFile).fileName());
    int code = 0;
    const QByteArray archivePath = QFile::encodeName(built);
    zip_t *archive = zip_open(archivePath.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return fail(QStringLiteral("Cannot write the archive %1: %2").arg(ZipFile, reason));
    }
    const auto discard = [&](const QString &message) {
        zip_discard(archive);
        return fail(message);
    };
    for (const ArchiveFile &file : files) {
        if (!QFileInfo(file.path).isReadable())
            return discard(QStringLiteral("Cannot read the file %1.").arg(file.path));
        zip_source_t *source
            = zip_source_file(archive, QFile::encodeName(file.path).constData(), 0, -1);
        if (!source)
            return discard(QStringLiteral("Cannot read the file %1: %2")
                               .arg(file.path, QString::fromUtf8(zip_strerror(archive))));
        const zip_int64_t index = zip_file_add(archive, file.entryName.toUtf8().constData(),
            source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return discard(QStringLiteral("Cannot add %1 to the archive: %2")
                               .arg(file.path, QString::fromUtf8(zip_strerror(archive))));
        }
        zip_set_file_compression(archive, zip_uint64_t(index), StoreOnly ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 StoreOnly ? 0 : 6);
    }
    ZipWatch watch { Progress, 0, false, {} };
    if (Progress) {
        zip_register_progress_callback_with_state(archive, 0.001, &ZipWatch::progressed, nullptr, &watch);
        zip_register_cancel_callback_with_state(archive, &ZipWatch::cancel, nullptr, &watch);
    }
    if (zip_close(archive) != 0) {
        m_stopped = watch.stopped;
        return discard(m_stopped ? QStringLiteral("The archive %1 was not written: it was stopped.").arg(ZipFile)
                                 : QStringLiteral("Cannot write the archive %1: %2")
                                       .arg(ZipFile, QString::fromUtf8(zip_strerror(archive))));
    }
    if (BeforePlacing && !BeforePlacing()) {
        m_stopped = true;
        return fail(QStringLiteral("The archive %1 was not written: it was stopped.").arg(ZipFile));
    }
    return putInPlace(built);
}

bool cZip::putInPlace(const QString &built)
{
    // An archive replaced keeps who may read it.
    if (QFileInfo::exists(ZipFile))
        QFile::setPermissions(built, QFile::permissions(ZipFile));
    if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(ZipFile).constData()) != 0)
        return fail(QStringLiteral("Cannot write the archive %1: %2")
                        .arg(ZipFile, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}
