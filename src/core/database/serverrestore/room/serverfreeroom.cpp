/*
 * Reads, through a maintenance session, the server's data folder and the settings that size its
 * log, its sort memory and an empty database. When the server is known to run on this machine, it
 * also reads the free room on the disks of the data folder and of the log. ServerFreeRoom::of runs
 * three steps in order: readSettings, then ServerOnThisMachine::account to learn the server's
 * account, then readDisks for that account. A step that cannot go on returns the Room gathered so
 * far with whyUnknown set. A failed statement instead returns no value, with *error set.
 */
#include "core/database/serverrestore/room/serverfreeroom.h"

#include "core/database/serverrestore/restorebound.h"
#include "core/database/serverrestore/room/diskofpath.h"
#include "core/database/serverrestore/room/serveronthismachine.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QDir>
#include <QHash>

namespace Module1 {

namespace {

    // A setting's value in bytes, from its unit as pg_settings gives it
    // ("B", "kB", "MB", "8kB").
    qint64 bytesOf(const QString &setting, const QString &unit)
    {
        // Units are powers of 1024 keyed by their letters; a unit not listed here, the empty one
        // included, counts as bytes.
        static const QHash<QString, qint64> units { { QStringLiteral("B"), 1 },
                                                    { QStringLiteral("kB"), 1024 },
                                                    { QStringLiteral("MB"), 1024 * 1024 },
                                                    { QStringLiteral("GB"), qint64(1024) * 1024 * 1024 } };
        // A unit may open with a multiplier. For "8kB", digits stops at 1, times is 8 and "kB"
        // gives 1024, so a setting of 1024 comes to 1024 * 8 * 1024 = 8388608 bytes.
        qsizetype digits = 0;
        while (digits < unit.size() && unit.at(digits).isDigit())
            ++digits;
        const qint64 times = digits > 0 ? unit.left(digits).toLongLong() : 1;
        return setting.toLongLong() * times * units.value(unit.mid(digits), 1);
    }

    // Returns std::nullopt so that any caller returning an optional can fail in one line.
    std::nullopt_t failed(const tiz::db::Connection &maintenance, QString *error)
    {
        *error = QStringLiteral("The server's free room cannot be read: ") + tiz::errorDescriptions(maintenance.errors());
        return std::nullopt;
    }

    // The server's settings; the data folder empty where the login may
    // not read it (pg_settings leaves out what the login may not read).
    std::optional<ServerFreeRoom::Room> readSettings(tiz::db::Connection &maintenance, QString *error)
    {
        ServerFreeRoom::Room room;
        tiz::db::Statement settings = maintenance.prepare(
            QStringLiteral("SELECT name, setting, coalesce(unit, '') FROM pg_settings WHERE name IN "
                           "('data_directory', 'max_wal_size', 'wal_segment_size', 'maintenance_work_mem')"),
            tiz::db::Connection::StatementUse::Once);
        if (!settings.isValid() || !settings.exec())
            return failed(maintenance, error);
        QHash<QString, qint64> bytes;
        while (settings.next()) {
            const QString name = settings.value(0).toText();
            if (name == QLatin1String("data_directory"))
                room.dataFolder = settings.value(1).toText();
            else
                bytes.insert(name, bytesOf(settings.value(1).toText(), settings.value(2).toText()));
        }
        if (settings.failed())
            return failed(maintenance, error);
        // A setting the query did not return stays 0, the default of QHash::value.
        room.maxWalSize = bytes.value(QStringLiteral("max_wal_size"));
        room.walSegment = bytes.value(QStringLiteral("wal_segment_size"));
        room.sortMemory = bytes.value(QStringLiteral("maintenance_work_mem"));
        // Errors are cleared first, so the check below sees only what this statement left.
        maintenance.clearErrors();
        // The size of template0 is taken as what a new, empty database takes.
        room.emptyDatabase = maintenance.scalar(QStringLiteral("SELECT pg_database_size('template0')")).toInteger();
        if (!maintenance.errors().isEmpty())
            return failed(maintenance, error);
        return room;
    }

    // The disks of the data folder and of its log, read for the server's
    // account; *whyUnknown says why they cannot be.
    bool readDisks(ServerFreeRoom::Room &room, uid_t serverAccount, QString *whyUnknown)
    {
        const std::optional<DiskOfPath::Disk> data = DiskOfPath::of(room.dataFolder, serverAccount, whyUnknown);
        if (!data)
            return false;
        room.dataFree = data->free;
        room.walFolder = QDir(room.dataFolder).filePath(QStringLiteral("pg_wal"));
        // The log's folder may be a link to another disk; it is looked at
        // only where this account may look inside the data folder.
        const std::optional<DiskOfPath::Disk> wal = DiskOfPath::ofInside(room.walFolder);
        // A log place that cannot be seen leaves walApart false and walFree equal to the data
        // disk's, so the log is counted on the data folder's disk.
        room.walPlaceKnown = wal.has_value();
        room.walApart = wal && wal->device != data->device;
        room.walFree = room.walApart ? wal->free : data->free;
        if (!room.walPlaceKnown)
            room.whyUnknown = QStringLiteral("this account may not look inside the server's data folder %1 to see on "
                                             "which disk the server keeps its log (the disk of the data folder has "
                                             "%2 MB free)")
                                  .arg(QDir::toNativeSeparators(room.dataFolder))
                                  .arg(RestoreBound::megabytes(data->free));
        return true;
    }

} // namespace

std::optional<ServerFreeRoom::Room> ServerFreeRoom::of(tiz::db::Connection &maintenance, QString *error)
{
    // A Room returned with *error still empty tells the caller that no statement failed.
    error->clear();
    std::optional<Room> room = readSettings(maintenance, error);
    if (!room)
        return std::nullopt;
    // Without the data folder there is no place to read the disks from, so the settings alone are
    // returned and disksKnown stays false.
    if (room->dataFolder.isEmpty()) {
        room->whyUnknown = QStringLiteral("the login may not read where the server keeps its data");
        return room;
    }
    // whyNot is written straight into the room, so when no account comes back the room already
    // says why.
    const std::optional<uid_t> account = ServerOnThisMachine::account(maintenance, &room->whyUnknown, error);
    // *error, not the missing account, tells a failed statement apart from a server not known to
    // be this machine's.
    if (!error->isEmpty())
        return std::nullopt;
    if (!account)
        return room;
    // readDisks writes whyUnknown directly when the data folder's disk cannot be read, and when
    // the log's place cannot be seen.
    room->disksKnown = readDisks(*room, *account, &room->whyUnknown);
    return room;
}

} // namespace Module1
