/*
 * Wraps a folder descriptor that was opened without following a link, so later checks and changes
 * go through that descriptor instead of a path. open, ofDescriptor and openIn make handles. The
 * move operations leave each descriptor with a single owner, which closes it. names lists through
 * a fresh descriptor, and remove and removeEverything call each other, reaching each subfolder
 * through openIn from its parent's handle.
 */
#include "platform/ini/folderhandle.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tiz::ini {

namespace {

// O_DIRECTORY makes opening anything but a folder fail, O_NOFOLLOW makes a link at the last name
// fail, and O_CLOEXEC keeps the descriptor out of programs started later.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

FolderHandle::FolderHandle(int descriptor, QString openedAs)
    : m_descriptor(descriptor), m_openedAs(std::move(openedAs))
{
}

FolderHandle::FolderHandle(FolderHandle &&other) noexcept
    : m_descriptor(other.m_descriptor), m_openedAs(std::move(other.m_openedAs))
{
    // Setting -1 marks the moved-from handle invalid, so its destructor closes nothing.
    other.m_descriptor = -1;
}

FolderHandle &FolderHandle::operator=(FolderHandle &&other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed before taking over the other one; otherwise it
        // would stay open with no owner.
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.m_descriptor;
        m_openedAs = std::move(other.m_openedAs);
        other.m_descriptor = -1;
    }
    return *this;
}

FolderHandle::~FolderHandle()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

FolderHandle FolderHandle::open(const QString &path)
{
    return FolderHandle(::open(QFile::encodeName(path).constData(), kFolderFlags), path);
}

FolderHandle FolderHandle::ofDescriptor(int descriptor, const QString &openedAs)
{
    // Opening "." through the descriptor gives a second descriptor to the same folder, so the new
    // handle owns its own and the caller keeps `descriptor`.
    return FolderHandle(::openat(descriptor, ".", kFolderFlags), openedAs);
}

FolderHandle FolderHandle::openIn(const QString &name) const
{
    // Only a single name is accepted, since a slash would reach past this folder. An invalid
    // handle yields an invalid one.
    if (!isValid() || name.contains(QLatin1Char('/')))
        return {};
    return FolderHandle(::openat(m_descriptor, QFile::encodeName(name).constData(), kFolderFlags),
                        QDir(m_openedAs).filePath(name));
}

QString FolderHandle::path() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
}

QString FolderHandle::filePath(const QString &name) const
{
    return path() + QLatin1Char('/') + name;
}

bool FolderHandle::status(struct stat *info) const
{
    return isValid() && ::fstat(m_descriptor, info) == 0;
}

bool FolderHandle::isPrivate() const
{
    struct stat info {};
    // A folder counts as private when it is owned by the real user id and has every group and
    // other permission bit clear: mode 0700 passes, 0750 does not.
    return status(&info) && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QStringList FolderHandle::names() const
{
    QStringList found;
    if (!isValid())
        return found;
    // The listing takes a handle of its own (closedir closes it), reading
    // the very folder held.
    const int listing = ::openat(m_descriptor, ".", kFolderFlags);
    if (listing < 0)
        return found;
    DIR *entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return found;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            found << QFile::decodeName(name);
    }
    ::closedir(entries);
    return found;
}

bool FolderHandle::remove(const QString &name) const
{
    if (!isValid() || name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QByteArray encoded = QFile::encodeName(name);
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW judges a link as itself, so a link to a folder takes the unlinkat(0)
    // path and only the link is removed.
    if (::fstatat(m_descriptor, encoded.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(m_descriptor, encoded.constData(), 0) == 0;
    // A folder is emptied through its own handle; had a link taken its
    // name meanwhile, opening it fails and nothing of the link's target
    // is touched, and removing the name fails as no folder's.
    const FolderHandle inner = openIn(name);
    // The folder's name is still removed when emptying failed; the result is false if either step
    // failed.
    bool emptied = inner.isValid() && inner.removeEverything();
    return ::unlinkat(m_descriptor, encoded.constData(), AT_REMOVEDIR) == 0 && emptied;
}

bool FolderHandle::removeEverything() const
{
    bool all = isValid();
    for (const QString &name : names())
        all = remove(name) && all;
    return all;
}

} // namespace tiz::ini
