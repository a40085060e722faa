#include "platform/ini/partialfile.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiz::ini {

namespace {

// The program's mark: nothing without it is ever taken for a partial file.
const QString kMark = QStringLiteral(".izeziv-partial-");
constexpr int kUniqueLength = 6;
// A sweep of a starting program may remove a partial file in the moment
// between its making and its hold; another name is then made.
constexpr int kAttempts = 8;

bool removeHeld(const QString &path, bool folder)
{
    return folder ? QDir(path).removeRecursively() : QFile::remove(path);
}

} // namespace

QByteArray PartialFile::pattern(const QString &target)
{
    return QFile::encodeName(target + kMark + QString(kUniqueLength, QLatin1Char('X')));
}

bool PartialFile::hold(int descriptor)
{
    struct stat info {};
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &info) == 0 && info.st_nlink > 0)
        return true;
    const int failure = errno;
    ::close(descriptor);
    errno = failure == 0 ? ENOENT : failure;
    return false;
}

int PartialFile::create(const QString &target, QByteArray *path)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        *path = pattern(target);
        const int descriptor = ::mkostemp(path->data(), O_CLOEXEC);
        if (descriptor < 0)
            return -1;
        if (hold(descriptor))
            return descriptor;
        if (errno != ENOENT)
            return -1;
    }
    return -1;
}

int PartialFile::createFolder(const QString &target, QByteArray *path)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        *path = pattern(target);
        if (::mkdtemp(path->data()) == nullptr)
            return -1;
        const int descriptor = ::open(path->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor < 0)
            return -1;
        // A removed folder keeps no link of its own.
        if (hold(descriptor))
            return descriptor;
        if (errno != ENOENT)
            return -1;
    }
    return -1;
}

QStringList PartialFile::removeLeftovers(const QString &folder)
{
    QStringList removed;
    const QDir place(folder);
    const QString filter = QLatin1Char('*') + kMark + QString(kUniqueLength, QLatin1Char('?'));
    for (const QString &name : place.entryList({ filter }, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot
                                                                | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        const QString path = place.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        struct stat info {};
        if (::lstat(encoded.constData(), &info) != 0 || info.st_uid != ::getuid()
            || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
            continue;
        const int descriptor = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (descriptor < 0)
            continue;
        // Taken only when its writer is gone (a writer's hold lasts until
        // its file is in place or removed).
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && removeHeld(path, S_ISDIR(info.st_mode)))
            removed << path;
        ::close(descriptor);
    }
    return removed;
}

}  // namespace tiz::ini
