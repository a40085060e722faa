/*
 * Finds how much disk room a PostgreSQL server on this machine has, and whether that can be known.
 * It reads the server's settings, start time and empty-database size through the maintenance
 * connection, then checks that the data folder's postmaster.pid belongs to that same running
 * server. Only then does it ask the file system for free space on the data folder's disk and on
 * the pg_wal folder's disk. Statement failures are reported through *error; every other reason the
 * room can't be known goes to *whyUnknown.
 */
#include "core/database/serverrestore/serverfreeroom.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace Module1 {

namespace {

    // A setting's value in bytes, from its unit as pg_settings gives it
    // ("B", "kB", "MB", "8kB").
    qint64 bytesOf(const QString &setting, const QString &unit)
    {
        static const QHash<QString, qint64> units { { QStringLiteral("B"), 1 },
                                                    { QStringLiteral("kB"), 1024 },
                                                    { QStringLiteral("MB"), 1024 * 1024 },
                                                    { QStringLiteral("GB"), qint64(1024) * 1024 * 1024 } };
        // A unit may start with a multiplier. For "8kB", digits ends at 1, times is 8, and the
        // suffix "kB" gives 1024, so a setting of "16384" is 16384 * 8 * 1024 bytes. An empty
        // unit, as port has, gives the plain number. An unknown suffix counts as 1.
        qsizetype digits = 0;
        while (digits < unit.size() && unit.at(digits).isDigit())
            ++digits;
        const qint64 times = digits > 0 ? unit.left(digits).toLongLong() : 1;
        return setting.toLongLong() * times * units.value(unit.mid(digits), 1);
    }

    struct Disk
    {
        qint64 free = 0;
        dev_t device = 0;
    };

    // The room the server's own user may take on the disk of `folder`.
    std::optional<Disk> diskOf(const QString &folder)
    {
        const QByteArray path = QFile::encodeName(folder);
        struct statvfs room {};
        struct stat where {};
        if (::statvfs(path.constData(), &room) != 0 || ::stat(path.constData(), &where) != 0)
            return std::nullopt;
        // f_bavail counts the blocks left to users without privilege, in units of f_frsize. st_dev
        // later tells whether two folders are on the same disk.
        return Disk { qint64(room.f_bavail) * qint64(room.f_frsize), where.st_dev };
    }

    struct ServerFacts
    {
        QHash<QString, qint64> bytes;
        QString dataFolder;
        qint64 port = 0;
        qint64 started = 0;
        qint64 emptyDatabase = 0;
    };

    std::nullopt_t failed(const tiz::db::Connection &maintenance, QString *error)
    {
        *error = QStringLiteral("The server's free room cannot be read: ") + tiz::errorDescriptions(maintenance.errors());
        return std::nullopt;
    }

    std::optional<ServerFacts> readFacts(tiz::db::Connection &maintenance, QString *error)
    {
        ServerFacts facts;
        // pg_settings leaves out what the login may not read: no row, no
        // data folder.
        tiz::db::Statement settings = maintenance.prepare(
            QStringLiteral("SELECT name, setting, coalesce(unit, '') FROM pg_settings WHERE name IN "
                           "('data_directory', 'port', 'max_wal_size', 'wal_segment_size')"),
            tiz::db::Connection::StatementUse::Once);
        if (!settings.isValid() || !settings.exec())
            return failed(maintenance, error);
        while (settings.next()) {
            const QString name = settings.value(0).toText();
            if (name == QLatin1String("data_directory"))
                facts.dataFolder = settings.value(1).toText();
            else
                facts.bytes.insert(name, bytesOf(settings.value(1).toText(), settings.value(2).toText()));
        }
        if (settings.failed())
            return failed(maintenance, error);
        facts.port = facts.bytes.value(QStringLiteral("port"));
        // Errors are cleared here so that the check after the two scalar queries sees only their
        // failures.
        maintenance.clearErrors();
        facts.started = maintenance.scalar(QStringLiteral("SELECT CAST(floor(extract(epoch FROM "
                                                          "pg_postmaster_start_time())) AS bigint)"))
                            .toInteger();
        // The size of template0 stands for what a newly created, empty database takes.
        facts.emptyDatabase = maintenance.scalar(QStringLiteral("SELECT pg_database_size('template0')")).toInteger();
        if (!maintenance.errors().isEmpty())
            return failed(maintenance, error);
        return facts;
    }

    // Whether the postmaster.pid in `folder` is the running server's: the
    // same folder, port and start (the server writes its start to the
    // second; the two clocks it reads may be a second apart).
    QString whyNotTheServers(const ServerFacts &facts)
    {
        const QString pidFile = QDir(facts.dataFolder).filePath(QStringLiteral("postmaster.pid"));
        QFile file(pidFile);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("its data folder %1 is not on this machine, or this program may not read it")
                .arg(QDir::toNativeSeparators(facts.dataFolder));
        const QList<QByteArray> lines = file.read(4096).split('\n');
        const bool same = lines.size() > 3 && QString::fromLocal8Bit(lines.at(1)) == facts.dataFolder
                          && qAbs(lines.at(2).trimmed().toLongLong() - facts.started) <= 1
                          && lines.at(3).trimmed().toLongLong() == facts.port;
        if (!same)
            return QStringLiteral("the folder %1 on this machine is another server's data folder")
                .arg(QDir::toNativeSeparators(facts.dataFolder));
        return {};
    }

} // namespace

std::optional<ServerFreeRoom::Room> ServerFreeRoom::of(tiz::db::Connection &maintenance, QString *whyUnknown,
                                                       QString *error)
{
    // Both outputs are cleared so that, on success, the caller finds them empty.
    whyUnknown->clear();
    error->clear();
    const std::optional<ServerFacts> facts = readFacts(maintenance, error);
    if (!facts)
        return std::nullopt;
    // An unreadable data_directory row leaves dataFolder empty, so this is a "cannot be known"
    // answer and not an error.
    if (facts->dataFolder.isEmpty()) {
        *whyUnknown = QStringLiteral("the login may not read where the server keeps its data");
        return std::nullopt;
    }
    *whyUnknown = whyNotTheServers(*facts);
    if (!whyUnknown->isEmpty())
        return std::nullopt;
    Room room;
    room.dataFolder = facts->dataFolder;
    room.walFolder = QDir(facts->dataFolder).filePath(QStringLiteral("pg_wal"));
    room.maxWalSize = facts->bytes.value(QStringLiteral("max_wal_size"));
    room.walSegment = facts->bytes.value(QStringLiteral("wal_segment_size"));
    room.emptyDatabase = facts->emptyDatabase;
    const std::optional<Disk> data = diskOf(room.dataFolder);
    if (!data) {
        *whyUnknown = QStringLiteral("the disk of its data folder %1 cannot be read")
                          .arg(QDir::toNativeSeparators(room.dataFolder));
        return std::nullopt;
    }
    room.dataFree = data->free;
    // The log's folder may be a link to another disk.
    const std::optional<Disk> wal = diskOf(room.walFolder);
    // If pg_wal's disk can't be read, the log counts as sharing the data disk and its free room.
    room.walApart = wal && wal->device != data->device;
    room.walFree = room.walApart ? wal->free : data->free;
    return room;
}

} // namespace Module1
