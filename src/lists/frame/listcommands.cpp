/*
 * Runs the row commands the list windows share on a db::Recordset: Find through the shared Find
 * dialog, marking rows in a grid selection model, moving the cursor off a deleted row, reloading
 * while keeping the row number, and reporting how a delete ended. Each command acts on the
 * recordset's current row. The two delete finishers share one reporting switch and differ only in
 * the callback that moves the cursor off the deleted row.
 */
#include "lists/frame/listcommands.h"

#include "core/connection/database.h"
#include "core/windows/dialogs/find.h"
#include "lists/engine/rowcommands.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/ui/dialogs.h"

#include <QStringList>

namespace tiz::lists::ListCommands {

void findFromDialog(db::Recordset &rows, OnEmpty onEmpty)
{
    if (!rows.isOpen())
        return;
    Find &find = Find::instance();
    find.ask();
    // Trimmed, so a search of blanks only counts as empty and, like a cancelled dialog (mbFind
    // false), runs nothing.
    const QString search = find.mbSearch.trimmed();
    if (!find.mbFind || search.isEmpty())
        return;
    // The dialog is shown before the row count is checked; with Silent an empty list ends here
    // with no message, while SayNoMatch goes on to findForward.
    if (onEmpty == OnEmpty::Silent && rows.recordCount() == 0)
        return;
    if (!RowCommands::findForward(rows, search))
        tiz::ui::msgBox(QStringLiteral("No match found"));
}

void toggleMark(db::Recordset &rows, grid::GridSelectionModel &marks)
{
    if (rows.recordCount() == 0)
        return;
    // A cursor past the last row has no row to mark, so it is put on the last one first.
    if (rows.isEOF())
        rows.moveLast();
    const int row = rows.currentRow();
    if (marks.isRowMarked(row)) {
        marks.unmarkRow(row);
        return;
    }
    marks.markRow(row);
    // Stepping down lets repeated Select presses mark consecutive rows; on the last row (row 9 of
    // 10: 10 < 10 is false) the cursor stays.
    if (row + 1 < rows.recordCount())
        rows.setCurrentRow(row + 1);
}

void leaveDeletedRow(db::Recordset &rows)
{
    rows.deleteCurrent();
    // After the delete the cursor can be past the end (the last row went) or before the start; it
    // is put back on a row unless none remain.
    if (rows.recordCount() > 0 && rows.isEOF())
        rows.moveLast();
    else if (rows.recordCount() > 0 && rows.currentRow() < 0)
        rows.moveNext();
}

bool reloadKeepingRowNumber(const std::unique_ptr<db::Recordset> &rows,
    const std::function<bool()> &reload, const std::function<void()> &then)
{
    // -1 means there were no open rows to come back to; it fails the kept >= 0 test below.
    const int kept = rows && rows->isOpen() ? rows->currentRow() : -1;
    if (!reload())
        return false;
    if (then)
        then();
    // A row number, not a key: with row 15 kept and 12 rows after the reload, 15 is out of range
    // and the cursor stays where the reload left it.
    if (kept >= 0 && kept < rows->recordCount())
        rows->setCurrentRow(kept);
    return true;
}

namespace {

    // Both deleters report alike; `leave` moves off a deleted row.
    bool finish(const DeleteResult &result, const db::Connection &db, const std::function<void()> &leave)
    {
        switch (result.outcome) {
        case DeleteResult::Outcome::Refused:
            tiz::ui::msgBox(result.message);
            return false;
        case DeleteResult::Outcome::Failed: {
            // The sentences alone: the engine's numbers say nothing to a clerk.
            QStringList sentences;
            for (const tiz::ProviderError &error : db.errors())
                sentences << error.description;
            tiz::ui::msgBox(sentences.isEmpty() ? QStringLiteral("The record could not be deleted.")
                                                : sentences.join(QStringLiteral("\r\n")));
            return false;
        }
        case DeleteResult::Outcome::Gone:
            tiz::ui::msgBox(result.message);
            leave();
            return true;
        case DeleteResult::Outcome::Deleted:
            leave();
            return true;
        }
        // Reached only for an outcome value that none of the four cases names.
        return false;
    }

} // namespace

bool finishDelete(const DeleteResult &result, const db::Connection &db, db::Recordset &rows)
{
    return finish(result, db, [&rows] { leaveDeletedRow(rows); });
}

bool finishDocumentDelete(const DeleteResult &result, const db::Connection &db, db::Recordset &rows)
{
    // Unlike leaveDeletedRow, a cursor left before the first row is not moved on to the next one.
    return finish(result, db, [&rows] {
        rows.deleteCurrent();
        if (rows.recordCount() > 0 && rows.isEOF())
            rows.moveLast();
    });
}

} // namespace tiz::lists::ListCommands
