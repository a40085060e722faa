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

PartialFile::Hold PartialFile::hold(int descriptor)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Taken by a sweep that is removing it: another name.
        if (errno == EWOULDBLOCK || errno == EINTR) {
            ::close(descriptor);
            return Hold::Removed;
        }
        // A file system without locks: the file goes unheld, and no sweep
        // can take it for a killed run's either.
        return Hold::Held;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && info.st_nlink > 0)
        return Hold::Held;
    ::close(descriptor);
    return Hold::Removed;
}

int PartialFile::create(const QString &target, QByteArray *path)
{
    return makeHeld(target, path, [](QByteArray &name) { return ::mkostemp(name.data(), O_CLOEXEC); });
}

int PartialFile::createFolder(const QString &target, QByteArray *path)
{
    return makeHeld(target, path, [](QByteArray &name) {
        if (::mkdtemp(name.data()) == nullptr)
            return -1;
        return ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    });
}

int PartialFile::makeHeld(const QString &target, QByteArray *path, const std::function<int(QByteArray &)> &make)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        *path = pattern(target);
        const int descriptor = make(*path);
        if (descriptor < 0)
            return -1;
        // Removed by a sweep before it was held (a folder removed keeps no
        // link of its own either): another name.
        if (hold(descriptor) == Hold::Held)
            return descriptor;
    }
    errno = EEXIST;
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
