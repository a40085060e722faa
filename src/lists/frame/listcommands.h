#pragma once

#include "lists/records/documentdeleter.h"
#include "lists/records/recorddeleter.h"

#include <functional>
#include <memory>

namespace tiz::db {
class Connection;
class Recordset;
} // namespace tiz::db
namespace tiz::grid {
class GridSelectionModel;
}

namespace tiz::lists {

// The row commands the list windows run alike on their grid's rows.
namespace ListCommands {

    // What Find says when the list has no rows.
    enum class OnEmpty { Silent, SayNoMatch };

    // Find: asks for the text (the shared Find dialog) and goes to the next
    // row holding it; "No match found" when none does.
    void findFromDialog(db::Recordset &rows, OnEmpty onEmpty);

    // Select: marks the current row and steps to the next, or unmarks a
    // marked one (and stays).
    void toggleMark(db::Recordset &rows, grid::GridSelectionModel &marks);

    // The row a delete removed leaves the rows in memory only; the cursor
    // goes to the row after it (the last when it was the last).
    void leaveDeletedRow(db::Recordset &rows);

    // Reads the rows again (`reload`, which replaces `rows`), runs `then`
    // on the fresh rows and goes back to the row number the cursor was on
    // when the rows still reach it. False (nothing run) when the reading
    // failed.
    bool reloadKeepingRowNumber(const std::unique_ptr<db::Recordset> &rows,
        const std::function<bool()> &reload, const std::function<void()> &then = {});

    // Shows why a master-data delete did not happen (refused: the message;
    // failed: the connection's errors), or leaves the deleted row. True
    // when the record was deleted.
    bool finishDelete(const DeleteResult &result, const db::Connection &db, db::Recordset &rows);
    // The same for a document list's delete; the deleted row leaves the
    // cursor where it was (the next move goes on from there), or on the
    // last row when it was the last.
    bool finishDocumentDelete(const DeleteResult &result, const db::Connection &db, db::Recordset &rows);

} // namespace ListCommands

} // namespace tiz::lists
