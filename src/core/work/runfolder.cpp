#include "core/work/runfolder.h"

#include "platform/ini/partialfile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names the program gives its run folders and their lock: nothing else
// below the work folder is taken for a run's leftover.
const QString kRunPattern = QStringLiteral("run-XXXXXX");
const QString kRunPrefix = QStringLiteral("run-");
const QString kLockName = QStringLiteral(".izeziv-run.lock");
// One folder a line: where the run builds files beside the user's.
const QString kPlacesName = QStringLiteral(".izeziv-run.places");

QString lockPathIn(const QString &folder)
{
    return QDir(folder).filePath(kLockName);
}

// The places a run noted it built partial files in, read from the folder
// held (the note itself never through a link).
QList<QByteArray> notedPlaces(const tiz::ini::FolderHandle &folder)
{
    QList<QByteArray> places;
    const int note = ::openat(folder.descriptor(), QFile::encodeName(kPlacesName).constData(),
                              O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (note < 0)
        return places;
    QFile file;
    if (file.open(note, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        for (const QByteArray &place : file.readAll().split('\n'))
            if (!place.isEmpty())
                places << place;
    } else {
        ::close(note);
    }
    return places;
}

} // namespace

RunFolder::RunFolder(const QString &parent, QString *error)
{
    if (!QDir().mkpath(parent)) {
        *error = QStringLiteral("Cannot make the folder %1.").arg(QDir::toNativeSeparators(parent));
        return;
    }
    m_folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(kRunPattern));
    if (!m_folder->isValid()) {
        *error = QStringLiteral("Cannot make a folder in %1: %2")
                     .arg(QDir::toNativeSeparators(parent), m_folder->errorString());
        return;
    }
    m_lock = std::make_unique<QLockFile>(lockPathIn(m_folder->path()));
    // Only the holder's going (its program no longer running) frees the
    // lock, never its age: a run may take hours.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        *error = QStringLiteral("Cannot mark the folder %1 as this run's.").arg(QDir::toNativeSeparators(path()));
        return;
    }
    m_valid = true;
}

bool RunFolder::noteWritingIn(const QString &folder, QString *error)
{
    QFile places(filePath(kPlacesName));
    const QByteArray line = QFile::encodeName(QFileInfo(folder).absoluteFilePath()) + '\n';
    if (!places.open(QIODevice::Append) || places.write(line) != line.size() || !places.flush()) {
        *error = QStringLiteral("Cannot write in the folder %1: %2")
                     .arg(QDir::toNativeSeparators(path()), places.errorString());
        return false;
    }
    return true;
}

QStringList RunFolder::removeLeftovers(const tiz::ini::FolderHandle &parent)
{
    QStringList removed;
    for (const QString &name : parent.names()) {
        if (!name.startsWith(kRunPrefix))
            continue;
        // A link of that name is no run folder: opening it fails.
        const tiz::ini::FolderHandle folder = parent.openIn(name);
        struct stat info {};
        if (!folder.status(&info) || info.st_uid != ::getuid())
            continue;
        // The lock is looked at in the very folder held.
        struct stat lockInfo {};
        if (::fstatat(folder.descriptor(), QFile::encodeName(kLockName).constData(), &lockInfo, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(lockInfo.st_mode))
            continue;
        QLockFile lock(lockPathIn(folder.path()));
        lock.setStaleLockTime(0);
        // Taken only when its holder is gone (a lock of a program still
        // running, here or on another machine, is not).
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        for (const QByteArray &place : notedPlaces(folder))
            removed << tiz::ini::PartialFile::removeLeftovers(QFile::decodeName(place));
        if (folder.removeEverything() && ::unlinkat(parent.descriptor(), QFile::encodeName(name).constData(), AT_REMOVEDIR) == 0)
            removed << QDir(parent.openedAs()).filePath(name);
    }
    return removed;
}
