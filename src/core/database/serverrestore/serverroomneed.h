#pragma once

#include "core/database/serverrestore/dumprestoreplan.h"

#include <QString>
#include <functional>
#include <optional>

namespace Module1 {

// The room a restored company takes on the server's disk, worked out from
// the rows its backup holds before a row is sent: each table's rows as the
// server stores them, each of the program's indexes on them, and the log
// (WAL) the server writes for both. The rows are read once through, a piece
// at a time, counting each table's rows and the bytes of each column; every
// figure is taken at its most (a value in the backup's text is never
// shorter than on the server by more than a fixed width and its alignment),
// so a company that does not fit is never let through on a figure too low.
class ServerRoomNeed
{
public:
    struct Figures
    {
        qint64 tables = 0;
        qint64 indexes = 0;
        // The largest index: the server sorts its entries in a file of
        // its own while it makes it.
        qint64 largestIndex = 0;
        // Whether the reading stopped at `rowBound`: the figures are then
        // less than the whole backup takes.
        bool cut = false;
    };

    // Told how far the dump is read (`read` of `size` bytes) after each
    // piece; false stops the reading.
    using Progress = std::function<bool(qint64 read, qint64 size)>;

    // No value when the rows cannot be read (*error says why) or when the
    // reading was stopped (*error empty). Reading ends once the rows' text
    // passes `rowBound`: a backup past it is refused by its load.
    static std::optional<Figures> of(const QString &dump, const DumpTableOfContents &contents,
                                     const DumpRestorePlan &plan, qint64 rowBound, const Progress &progress,
                                     QString *error);

    static QString stepText();
};

} // namespace Module1
