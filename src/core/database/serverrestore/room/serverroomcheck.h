#pragma once

#include "core/database/serverrestore/room/serverfreeroom.h"
#include "core/database/serverrestore/room/serverroomneed.h"

namespace Module1 {

// Whether a restored company fits on the server's disks: its tables, its
// indexes (with room to sort the largest while it is made, when the sort
// outgrows the server's sort memory) and a new database on the data
// folder's disk, the log they write on the log's disk (as much as the
// server keeps before recycling it, and two of its files more for its own
// checkpoints). On one disk, all of it there.
class ServerRoomCheck
{
public:
    // The empty text when it fits; otherwise the refusal, naming what the
    // company takes and what the disk has free. The data folder's disk
    // known; where the log's is not, the log is counted on it.
    static QString refusal(const ServerRoomNeed::Figures &need, const ServerFreeRoom::Room &room);
    // Whether the user is asked before anything is sent (the question
    // below): where a disk the restore writes on cannot be known. A
    // company that fits with its log on the data folder's disk may still
    // not fit on a log's disk this account cannot see.
    static bool asks(const ServerFreeRoom::Room &room) { return !room.disksKnown || !room.walPlaceKnown; }
    // Where a disk's room is not known: the question the user answers
    // before anything is sent, naming what the company takes and why the
    // room is not known. Yes restores.
    static QString unknownRoomQuestion(const ServerRoomNeed::Figures &need, const ServerFreeRoom::Room &room);
};

} // namespace Module1
