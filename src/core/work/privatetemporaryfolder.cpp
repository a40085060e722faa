#include "core/work/privatetemporaryfolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

QString PrivateTemporaryFolder::usualPath()
{
    return QDir(QDir::tempPath()).filePath(usualName());
}

bool PrivateTemporaryFolder::isPrivate(const QString &folder)
{
    struct stat info {};
    // lstat: a link is judged as a link, never by where it points.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QStringList PrivateTemporaryFolder::existing()
{
    QStringList folders;
    if (isPrivate(usualPath()))
        folders << usualPath();
    const QDir temporary(QDir::tempPath());
    for (const QString &name : temporary.entryList({ otherNamePrefix() + QLatin1Char('*') },
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        const QString folder = temporary.filePath(name);
        if (isPrivate(folder))
            folders << folder;
    }
    return folders;
}

QString PrivateTemporaryFolder::path(QString *error)
{
    const QString usual = usualPath();
    // mkdir with 0700 makes it private at once; an existing one is judged.
    if (::mkdir(QFile::encodeName(usual).constData(), S_IRWXU) == 0 || errno == EEXIST) {
        if (isPrivate(usual))
            return usual;
    }
    const QStringList others = existing();
    for (const QString &folder : others) {
        if (folder != usual)
            return folder;
    }
    QByteArray pattern = QFile::encodeName(QDir(QDir::tempPath()).filePath(otherNamePrefix() + QStringLiteral("XXXXXX")));
    if (::mkdtemp(pattern.data()) == nullptr) {
        *error = QStringLiteral("Cannot make a private work folder in %1: %2")
                     .arg(QDir::toNativeSeparators(QDir::tempPath()), systemError());
        return QString();
    }
    return QFile::decodeName(pattern);
}
