#include "core/work/privatetemporaryfolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using tiz::ini::FolderHandle;

namespace {

QString usualName()
{
    return QStringLiteral("izeziv-work-%1").arg(::getuid());
}

// The folders made when the usual one is not private: the usual name and a
// part nobody can foresee (mkdtemp's).
QString otherNamePrefix()
{
    return usualName() + QLatin1Char('-');
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The folder at `path` held, when it is private by its handle; else none.
FolderHandle privateAt(const QString &path)
{
    FolderHandle folder = FolderHandle::open(path);
    return folder.isPrivate() ? std::move(folder) : FolderHandle();
}

} // namespace

QString PrivateTemporaryFolder::usualPath()
{
    return QDir(QDir::tempPath()).filePath(usualName());
}

bool PrivateTemporaryFolder::isPrivate(const QString &folder)
{
    // Opening follows no link: a link is judged as no folder.
    return FolderHandle::open(folder).isPrivate();
}

std::vector<FolderHandle> PrivateTemporaryFolder::existing()
{
    std::vector<FolderHandle> folders;
    FolderHandle usual = privateAt(usualPath());
    if (usual.isValid())
        folders.push_back(std::move(usual));
    const QDir temporary(QDir::tempPath());
    for (const QString &name : temporary.entryList({ otherNamePrefix() + QLatin1Char('*') },
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        FolderHandle other = privateAt(temporary.filePath(name));
        if (other.isValid())
            folders.push_back(std::move(other));
    }
    return folders;
}

FolderHandle PrivateTemporaryFolder::open(QString *error)
{
    const QString usual = usualPath();
    // mkdir with 0700 makes it private at once; an existing one is judged.
    if (::mkdir(QFile::encodeName(usual).constData(), S_IRWXU) == 0 || errno == EEXIST) {
        FolderHandle folder = privateAt(usual);
        if (folder.isValid())
            return folder;
    }
    for (FolderHandle &folder : existing()) {
        if (folder.openedAs() != usual)
            return std::move(folder);
    }
    QByteArray pattern = QFile::encodeName(QDir(QDir::tempPath()).filePath(otherNamePrefix() + QStringLiteral("XXXXXX")));
    if (::mkdtemp(pattern.data()) == nullptr) {
        *error = QStringLiteral("Cannot make a private work folder in %1: %2")
                     .arg(QDir::toNativeSeparators(QDir::tempPath()), systemError());
        return {};
    }
    // Made private; judged again by its handle, as another account may
    // have put something else in its place meanwhile.
    FolderHandle made = privateAt(QFile::decodeName(pattern));
    if (!made.isValid())
        *error = QStringLiteral("The private work folder %1 was changed by another account.")
                     .arg(QDir::toNativeSeparators(QFile::decodeName(pattern)));
    return made;
}
