#include "platform/ini/partialfile.h"

#include "platform/ini/folderhandle.h"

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

// Whether `name` is a name the program gives its partial files.
bool isPartialName(const QString &name)
{
    const qsizetype mark = name.size() - kUniqueLength - kMark.size();
    return mark > 0 && name.mid(mark, kMark.size()) == kMark;
}

// Removes `name` from `place` when it is still the file or folder opened as
// `descriptor`: a folder is emptied through that very handle.
bool removeOpened(const FolderHandle &place, const QString &name, int descriptor, const struct stat &opened)
{
    const QByteArray encoded = QFile::encodeName(name);
    struct stat now {};
    if (::fstatat(place.descriptor(), encoded.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0
        || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino)
        return false;
    if (!S_ISDIR(opened.st_mode))
        return ::unlinkat(place.descriptor(), encoded.constData(), 0) == 0;
    const FolderHandle inner = FolderHandle::ofDescriptor(descriptor, name);
    return inner.removeEverything() && ::unlinkat(place.descriptor(), encoded.constData(), AT_REMOVEDIR) == 0;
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
    // Judged and removed through the folder's handle and each entry's:
    // nothing is removed through a link.
    const FolderHandle place = FolderHandle::open(folder);
    for (const QString &name : place.names()) {
        if (!isPartialName(name))
            continue;
        const QByteArray encoded = QFile::encodeName(name);
        const int descriptor
            = ::openat(place.descriptor(), encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (descriptor < 0)
            continue;
        struct stat info {};
        // Taken only when its writer is gone (a writer's hold lasts until
        // its file is in place or removed).
        if (::fstat(descriptor, &info) == 0 && info.st_uid == ::getuid()
            && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0
            && removeOpened(place, name, descriptor, info))
            removed << QDir(folder).filePath(name);
        ::close(descriptor);
    }
    return removed;
}

}  // namespace tiz::ini
