#pragma once

#include "core/database/serverrestore/dump/dumprestoreplan.h"

#include <QString>
#include <functional>
#include <optional>

namespace Module1 {

// The room a restored company takes on the server's disk, worked out from
// the rows its backup holds before a row is sent: each table's rows as the
// server lays them out (TableStorage), each of the program's indexes on
// them. The rows are read once through, a piece at a time. Every figure is
// the most the server takes (it compresses long values and merges equal
// index keys, which only takes less), so a company that does not fit is
// never let through on a figure too low, and the figures are those of the
// server's own layout, not of the backup's text.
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
