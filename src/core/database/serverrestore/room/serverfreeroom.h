#pragma once

#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// The room free on the disks of a server on this machine: the disk of its
// data folder, and the disk of its log (WAL) when that is another. Known
// for any account of this machine: the server is known to be this
// machine's by the two ends of the session (ServerOnThisMachine), and the
// free room of a disk is read from the folder's place, never from inside
// it (statvfs needs only the folders above it open to this account; where
// they are not, the disk mounted where the folder lies is read). The login
// must be let read where the server keeps its data (a superuser, or a
// member of pg_read_all_settings). Otherwise it is not known, and why.
class ServerFreeRoom
{
public:
    struct Room
    {
        // Whether the data folder's disk's free room is known; when not,
        // whyUnknown ends "The server's free room cannot be known: …" and
        // only the server's settings below are.
        bool disksKnown = false;
        QString whyUnknown;
        QString dataFolder;
        qint64 dataFree = 0;
        // Where the log is, and its disk's free room; on the data folder's
        // disk (walApart false), walFree is dataFree. Where the log's
        // folder cannot be looked at (it lies inside the data folder, open
        // to the server's account alone), its place is not known
        // (walPlaceKnown false, whyUnknown says so): its disk may be
        // another, of any free room, so only what the data folder's disk
        // cannot hold is known not to fit.
        QString walFolder;
        qint64 walFree = 0;
        bool walApart = false;
        bool walPlaceKnown = true;
        // The log the server keeps before its checkpoints recycle it, and
        // one file of it.
        qint64 maxWalSize = 0;
        qint64 walSegment = 0;
        // The memory an index is sorted in before the sort takes a file.
        qint64 sortMemory = 0;
        // What a new, empty database takes (and writes to the log).
        qint64 emptyDatabase = 0;
    };

    // The server's figures through `maintenance`; no value when a
    // statement failed (*error says why).
    static std::optional<Room> of(tiz::db::Connection &maintenance, QString *error);
};

} // namespace Module1
