/*
 * Decides whether a restored company fits on the server's disks by comparing ServerRoomNeed's
 * figures with ServerFreeRoom's room. It returns an empty string when it fits and the refusal
 * sentence when it doesn't.
 */
#include "core/database/serverrestore/serverroomcheck.h"

#include "core/database/serverrestore/restorebound.h"

#include <QDir>

namespace Module1 {

namespace {

    QString mb(qint64 bytes) { return QString::number(RestoreBound::megabytes(bytes)); }

    const QString kNothingRestored = QStringLiteral(" Nothing of it is restored: free room on that disk, or restore "
                                                    "the backup on another server.");

} // namespace

QString ServerRoomCheck::refusal(const ServerRoomNeed::Figures &need, const ServerFreeRoom::Room &room)
{
    const qint64 sorting = need.largestIndex;
    const qint64 data = room.emptyDatabase + need.tables + need.indexes + sorting;
    // Sorting space is needed only while indexes are built, so it counts toward the data disk but
    // not toward the log.
    const qint64 written = room.emptyDatabase + need.tables + need.indexes;
    // The log is capped by max_wal_size, plus two segments. For example, 3000 MB written with 1024
    // MB max_wal_size and 16 MB segments gives 1024 + 32 = 1056 MB.
    const qint64 log = qMin(written, room.maxWalSize) + 2 * room.walSegment;
    const QString parts = QStringLiteral("%1 MB of tables, %2 MB of indexes and %3 MB to sort the largest of them")
                              .arg(mb(need.tables), mb(need.indexes), mb(sorting));
    // A cut reading stopped at the row bound, so the need shown is a lower figure.
    const QString at = need.cut ? QStringLiteral("at least ") : QString();
    // When the log shares the data disk, data and log must fit together in one free figure.
    if (!room.walApart) {
        if (data + log <= room.dataFree)
            return {};
        return QStringLiteral("The restored company takes %1%2 MB on the server's disk (%3, %4 MB of the server's "
                              "log), more than the %5 MB free on the disk of its data folder %6.")
                   .arg(at, mb(data + log), parts, mb(log), mb(room.dataFree),
                        QDir::toNativeSeparators(room.dataFolder))
            + kNothingRestored;
    }
    // When the log is on another disk, each disk is checked on its own, data first.
    if (data > room.dataFree)
        return QStringLiteral("The restored company takes %1%2 MB on the server's disk (%3), more than the %4 MB "
                              "free on the disk of its data folder %5.")
                   .arg(at, mb(data), parts, mb(room.dataFree), QDir::toNativeSeparators(room.dataFolder))
            + kNothingRestored;
    if (log > room.walFree)
        return QStringLiteral("The restore writes %1%2 MB of the server's log, more than the %3 MB free on the disk "
                              "of its log %4.")
                   .arg(at, mb(log), mb(room.walFree), QDir::toNativeSeparators(room.walFolder))
            + kNothingRestored;
    return {};
}

} // namespace Module1
