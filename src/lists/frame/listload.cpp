/*
 * Runs the steps list windows take around their own load: checking that the list kind was found
 * and the connection is open, running a picker's criteria, open and show steps under a wait
 * cursor, binding a docked list's rows to its grid, and reading the current row and its key.
 * Failures are shown through showListError or the connection's errors, and every path out of
 * runPickerSteps restores the wait cursor it set.
 */
#include "lists/frame/listload.h"

#include "core/connection/database.h"
#include "core/windows/applymainfont.h"
#include "lists/frame/listframe.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"

#include <QApplication>

namespace tiz::lists::ListLoad {

db::Connection *checkedConnection(const ListFrame &frame, bool modeFound, const QString &kind)
{
    if (!modeFound) {
        showListError(QStringLiteral("There is no list of the kind '%1'.").arg(kind));
        return nullptr;
    }
    db::Connection *db = frame.connection();
    // A missing connection and a closed one end the load with the same message.
    if (!db || !db->isOpen()) {
        showListError(QStringLiteral("Not connect with Database"));
        return nullptr;
    }
    return db;
}

bool runPickerSteps(db::Connection &db, const PickerSteps &steps)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Errors left from earlier work are cleared, so a failed open shows only its own.
    db.clearErrors();
    // A criteria failure shows no connection errors here, only restores the cursor.
    if (!steps.readCriteria()) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    steps.afterCriteria();
    if (!steps.openRows()) {
        QApplication::restoreOverrideCursor();
        Module1::ShowConnectionErrors(db);
        return false;
    }
    steps.showRows();
    QApplication::restoreOverrideCursor();
    return true;
}

void showDockedRows(ListFrame &frame, db::Recordset *rows, const std::function<void()> &showRows)
{
    // The font first, while the grid has no columns to measure again.
    Module1::ApplyMainFont(frame.window());
    // Bound before showRows, which lays out the columns of these rows.
    frame.model()->setRecordset(rows);
    showRows();
    // The scroll bars and columns take their places before the grid is
    // drawn, not after a first drawing in the former ones.
    frame.grid()->doItemsLayout();
    // Removes a wait cursor still set when this last step runs, such as the one
    // openDroppingBadCriteria leaves in place after a successful open.
    QApplication::restoreOverrideCursor();
}

bool hasRow(const db::Recordset *rows)
{
    // BOF or EOF means the cursor is on no record, as with an empty recordset.
    return rows && rows->isOpen() && !rows->isBOF() && !rows->isEOF();
}

std::int32_t currentKey(const db::Recordset *rows)
{
    // The first column's integer value is narrowed to 32 bits.
    return hasRow(rows) ? std::int32_t(rows->value(0).toInteger()) : -1;
}

} // namespace tiz::lists::ListLoad
