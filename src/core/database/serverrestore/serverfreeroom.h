#pragma once

#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace Module1 {

// The room free on the disks of a server on this machine: the disk of its
// data folder, and the disk of its log (WAL) when that is another. Known
// only where it can be known soundly: the login may read where the server
// keeps its data (a superuser, or a member of pg_read_all_settings), and
// that folder on this machine is the very server's (its postmaster.pid
// names the server's port and the moment it started). Otherwise it is not
// known, and why.
class ServerFreeRoom
{
public:
    struct Room
    {
        QString dataFolder;
        qint64 dataFree = 0;
        // Where the log is, and its disk's free room; on the data folder's
        // disk (walApart false), walFree is dataFree.
        QString walFolder;
        qint64 walFree = 0;
        bool walApart = false;
        // The log the server keeps before its checkpoints recycle it, and
        // one file of it.
        qint64 maxWalSize = 0;
        qint64 walSegment = 0;
        // What a new, empty database takes (and writes to the log).
        qint64 emptyDatabase = 0;
    };

    // The server's figures through `maintenance`; no value when a
    // statement failed (*error says why) or when the room cannot be known
    // (*whyUnknown ends the sentence "The server's free room cannot be
    // known: …").
    static std::optional<Room> of(tiz::db::Connection &maintenance, QString *whyUnknown, QString *error);
};

} // namespace Module1
