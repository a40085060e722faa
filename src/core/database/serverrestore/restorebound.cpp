#include "core/database/serverrestore/restorebound.h"

#include <QDir>
#include <QStorageInfo>

namespace Module1 {

namespace {

    constexpr qint64 kMegabyte = 1024 * 1024;
    // Room kept free in a folder the restore writes to, for everything
    // else the machine writes meanwhile.
    constexpr qint64 kKeptFree = 64 * kMegabyte;
    constexpr qint64 kLeastBound = 256 * kMegabyte;

    qint64 &leastBound()
    {
        static qint64 bytes = kLeastBound;
        return bytes;
    }

    qint64 &keptFree()
    {
        static qint64 bytes = kKeptFree;
        return bytes;
    }

    // A room on a disk in the unit that shows it, rounded down (a room is
    // never promised larger than it is) and never 0 when there is some.
    QString roomText(qint64 bytes)
    {
        if (bytes < 1024)
            return QStringLiteral("%1 bytes").arg(bytes);
        if (bytes < kMegabyte)
            return QStringLiteral("%1 KB").arg(bytes / 1024);
        return QStringLiteral("%1 MB").arg(bytes / kMegabyte);
    }

    // The refusal of a backup whose unpacking the free room of its disk
    // bounds: the room the disk has and what the restore leaves of it, so
    // that the user knows how much to free.
    QString refusalByDisk(const QStorageInfo &storage, qint64 room)
    {
        const QString disk = QDir::toNativeSeparators(storage.rootPath());
        if (room <= 0)
            return QStringLiteral("The backup cannot be unpacked on the disk of %1: it has %2 free, less than the %3 a "
                                  "restore leaves free for the rest of the machine. Nothing of it is restored.")
                .arg(disk, roomText(storage.bytesAvailable()), roomText(keptFree()));
        return QStringLiteral("The backup unpacks to more than the %1 a restore may take of the disk of %2 (%3 free, "
                              "less the %4 left free for the rest of the machine). Nothing of it is restored.")
            .arg(roomText(room), disk, roomText(storage.bytesAvailable()), roomText(keptFree()));
    }

    QString sizeText(qint64 bytes)
    {
        return bytes < kMegabyte ? QStringLiteral("%1 KB").arg((bytes + 1023) / 1024)
                                 : QStringLiteral("%1 MB").arg(RestoreBound::megabytes(bytes));
    }

    // The most a layer packed into `packedSize` expands to, and why; below
    // the least bound, the least is taken and said to be the most a restore
    // takes of a small backup (never that the file is dishonest, which at
    // that size nobody can tell from its ratio alone).
    // `what` names the packed layer ("the backup packed in its file");
    // `small` says the least bound of a layer of that size ("%1": the size).
    RestoreBound byFileSize(qint64 packedSize, const QString &what, const QString &small)
    {
        RestoreBound bound;
        const qint64 honest = packedSize * RestoreBound::kHonestExpansion;
        if (honest >= leastBound()) {
            bound.bytes = honest;
            bound.why = QStringLiteral(", more than %1 times the %2 of %3, which no honest backup expands to")
                            .arg(RestoreBound::kHonestExpansion)
                            .arg(sizeText(packedSize), what);
        } else {
            bound.bytes = leastBound();
            bound.why = small.arg(sizeText(packedSize));
        }
        return bound;
    }

} // namespace

RestoreBound RestoreBound::unpacked(qint64 packed, const QString &folder)
{
    RestoreBound bound = byFileSize(packed, QStringLiteral("the backup packed in its file"),
                                    QStringLiteral(", the most a restore takes of a backup packed into %1"));
    QStorageInfo storage(folder);
    storage.refresh();
    if (storage.isValid() && storage.bytesAvailable() >= 0) {
        const qint64 room = qMax(qint64(0), storage.bytesAvailable() - keptFree());
        if (room < bound.bytes) {
            bound.bytes = room;
            // The run's own folder goes with the run: the disk it is on is
            // what the user can free.
            bound.diskRefusal = refusalByDisk(storage, room);
        }
    }
    return bound;
}

RestoreBound RestoreBound::rows(qint64 dumpSize, qint64 ceiling)
{
    RestoreBound bound = byFileSize(dumpSize, QStringLiteral("the backup's dump"),
                                    QStringLiteral(", the most a restore takes of a backup whose dump takes %1"));
    if (ceiling < bound.bytes) {
        bound.bytes = ceiling;
        bound.why = QStringLiteral(", more than a company holds");
    }
    return bound;
}

QString RestoreBound::unpackedRefusal() const
{
    if (!diskRefusal.isEmpty())
        return diskRefusal;
    return QStringLiteral("The backup unpacks to more than %1 MB%2. Nothing of it is restored.")
        .arg(megabytes(bytes))
        .arg(why);
}

void RestoreBound::setLeast(qint64 bytes)
{
    leastBound() = bytes > 0 ? bytes : kLeastBound;
}

void RestoreBound::setKeptFree(qint64 bytes)
{
    keptFree() = bytes >= 0 ? bytes : kKeptFree;
}

qint64 RestoreBound::megabytes(qint64 bytes)
{
    return (bytes + kMegabyte - 1) / kMegabyte;
}

} // namespace Module1
