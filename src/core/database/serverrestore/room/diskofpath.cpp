#include "core/database/serverrestore/room/diskofpath.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace Module1 {

namespace {

    std::optional<DiskOfPath::Disk> diskAt(const QString &path)
    {
        const QByteArray encoded = QFile::encodeName(path);
        struct statvfs room {};
        struct stat where {};
        if (::statvfs(encoded.constData(), &room) != 0 || ::stat(encoded.constData(), &where) != 0)
            return std::nullopt;
        return DiskOfPath::Disk { qint64(room.f_bavail) * qint64(room.f_frsize), where.st_dev };
    }

    // A mount point as mountinfo writes it: a space, a tab, a line end and
    // a backslash as three octal digits after a backslash.
    QString mountPointText(const QByteArray &field)
    {
        QByteArray plain;
        for (qsizetype i = 0; i < field.size(); ++i) {
            if (field.at(i) == '\\' && i + 3 < field.size()) {
                bool read = false;
                const int code = field.mid(i + 1, 3).toInt(&read, 8);
                if (read) {
                    plain += char(code);
                    i += 3;
                    continue;
                }
            }
            plain += field.at(i);
        }
        return QFile::decodeName(plain);
    }

    bool mountHolds(const QString &mount, const QString &path)
    {
        return mount == QLatin1String("/") || path == mount || path.startsWith(mount + QLatin1Char('/'));
    }

} // namespace

QString DiskOfPath::mountHolding(const QString &path)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    const QString clean = QDir::cleanPath(path);
    QString deepest;
    // Read whole: the system's files tell no size before they are read.
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        // The fifth field is where the mount stands.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QString mount = mountPointText(fields.at(4));
        if (mountHolds(mount, clean) && mount.size() >= deepest.size())
            deepest = mount;
    }
    return deepest;
}

std::optional<DiskOfPath::Disk> DiskOfPath::ofInside(const QString &path)
{
    return diskAt(path);
}

std::optional<DiskOfPath::Disk> DiskOfPath::of(const QString &folder, uid_t owner, QString *whyUnknown)
{
    const QString shown = QDir::toNativeSeparators(folder);
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0) {
        // Seen: it must be the server's folder.
        if (!S_ISDIR(info.st_mode) || info.st_uid != owner) {
            *whyUnknown = QStringLiteral("the folder %1 on this machine is not the server's data folder").arg(shown);
            return std::nullopt;
        }
        const std::optional<Disk> disk = diskAt(folder);
        if (!disk)
            *whyUnknown = QStringLiteral("the disk of its data folder %1 cannot be read").arg(shown);
        return disk;
    }
    if (errno != EACCES) {
        *whyUnknown = QStringLiteral("its data folder %1 is not on this machine").arg(shown);
        return std::nullopt;
    }
    // A folder above it is closed to this account: the disk mounted where
    // it lies is read where that disk is mounted.
    const QString mount = mountHolding(folder);
    const std::optional<Disk> disk = mount.isEmpty() ? std::nullopt : diskAt(mount);
    if (!disk)
        *whyUnknown = QStringLiteral("the disk of its data folder %1 cannot be read by this account").arg(shown);
    return disk;
}

} // namespace Module1
