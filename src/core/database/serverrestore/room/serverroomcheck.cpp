/*
 * Compares what a restore takes, from ServerRoomNeed's figures and the server's settings, with the
 * free room ServerFreeRoom read, and words either a refusal or the question put to the user. Both
 * public methods build one Taken first, which works out the sort file, the data written and the
 * log written. The two texts therefore name the same figures.
 */
#include "core/database/serverrestore/room/serverroomcheck.h"

#include "core/database/serverrestore/restorebound.h"

#include <QDir>

namespace Module1 {

namespace {

    QString mb(qint64 bytes) { return QString::number(RestoreBound::megabytes(bytes)); }

    const QString kNothingRestored = QStringLiteral(" Nothing of it is restored: free room on that disk, or restore "
                                                    "the backup on another server.");

    // What the restore takes, in its parts.
    struct Taken
    {
        qint64 sorting = 0;
        qint64 data = 0; // on the data folder's disk
        qint64 log = 0;  // on the log's disk
        QString parts;   // "T MB of tables, I MB of indexes and S MB to sort …"
        QString at;      // "at least " when the rows were not read whole

        // Example: an empty database of 7 MB, 100 MB of tables, 40 MB of indexes and a largest
        // index of 30 MB. With 64 MB of sort memory, sorting is 0 and data is 147 MB; with 16 MB
        // of sort memory, sorting is 30 and data is 177 MB.
        Taken(const ServerRoomNeed::Figures &need, const ServerFreeRoom::Room &room)
        {
            // The server sorts an index's entries in memory up to its sort
            // memory, in a file of its own past it.
            sorting = need.largestIndex > room.sortMemory ? need.largestIndex : 0;
            const qint64 written = room.emptyDatabase + need.tables + need.indexes;
            data = written + sorting;
            // The log holds what is written, up to max_wal_size, plus two segments. With 147 MB
            // written, a 1024 MB max_wal_size and 16 MB segments, that is 147 + 32 = 179 MB.
            log = qMin(written, room.maxWalSize) + 2 * room.walSegment;
            parts = QStringLiteral("%1 MB of tables, %2 MB of indexes and %3 MB to sort the largest of them")
                        .arg(mb(need.tables), mb(need.indexes), mb(sorting));
            // When the rows were cut short, every figure below is a floor, and the texts say "at
            // least".
            at = need.cut ? QStringLiteral("at least ") : QString();
        }
    };

} // namespace

QString ServerRoomCheck::refusal(const ServerRoomNeed::Figures &need, const ServerFreeRoom::Room &room)
{
    const Taken taken(need, room);
    // When the log shares the data folder's disk, or its place is unknown, data and log are summed
    // against one free figure: 147 + 179 = 326 MB must fit in dataFree.
    if (!room.walApart) {
        if (taken.data + taken.log <= room.dataFree)
            return {};
        return QStringLiteral("The restored company takes %1%2 MB on the server's disk (%3, %4 MB of the server's "
                              "log), more than the %5 MB free on the disk of its data folder %6.")
                   .arg(taken.at, mb(taken.data + taken.log), taken.parts, mb(taken.log), mb(room.dataFree),
                        QDir::toNativeSeparators(room.dataFolder))
            + kNothingRestored;
    }
    // On separate disks, each part is checked against its own disk, the data folder's first, so
    // only the first shortfall is named.
    if (taken.data > room.dataFree)
        return QStringLiteral("The restored company takes %1%2 MB on the server's disk (%3), more than the %4 MB "
                              "free on the disk of its data folder %5.")
                   .arg(taken.at, mb(taken.data), taken.parts, mb(room.dataFree),
                        QDir::toNativeSeparators(room.dataFolder))
            + kNothingRestored;
    if (taken.log > room.walFree)
        return QStringLiteral("The restore writes %1%2 MB of the server's log, more than the %3 MB free on the disk "
                              "of its log %4.")
                   .arg(taken.at, mb(taken.log), mb(room.walFree), QDir::toNativeSeparators(room.walFolder))
            + kNothingRestored;
    return {};
}

QString ServerRoomCheck::unknownRoomQuestion(const ServerRoomNeed::Figures &need, const ServerFreeRoom::Room &room)
{
    const Taken taken(need, room);
    // Reports data and log together, as the one-disk case does, alongside the reason the room is
    // not known.
    return QStringLiteral("The server's free room cannot be known: %1. The restored company takes %2%3 MB on the "
                          "server's disk (%4, %5 MB of the server's log). A restore larger than the room free on the "
                          "server's disk can stop the server, and it may not start again until room is freed on its "
                          "disk. Nothing has been sent to the server yet.\n\nRestore the backup anyway?")
        .arg(room.whyUnknown, taken.at, mb(taken.data + taken.log), taken.parts, mb(taken.log));
}

} // namespace Module1
