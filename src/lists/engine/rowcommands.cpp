/*
 * Moves a recordset's cursor for the lists' Find and paging commands. The find commands search
 * from the current row through the recordset's own lookups and move the cursor only on a hit. The
 * paging commands do nothing on closed or empty rowsets, and they pull the cursor back onto a row
 * after it passes either end.
 */
#include "lists/engine/rowcommands.h"

#include "lists/engine/rowsearch.h"
#include "platform/db/finding/containedtextsearch.h"
#include "platform/db/recordset.h"

#include <QApplication>

namespace tiz::lists::RowCommands {

namespace {

    // The rowset's index of the column's values finds the row; the cursor
    // moves only when there is one.
    template<typename Find>
    bool findFromCurrent(db::Recordset &rows, const QString &column, Find find)
    {
        const int index = rows.fieldIndex(column);
        if (index < 0)
            return false;
        // With no current row (currentRow() below 0) the search starts at row 0; a negative result
        // means no match.
        const int row = find(index, qMax(0, rows.currentRow()));
        return row >= 0 && rows.setCurrentRow(row);
    }

} // namespace

bool findForward(db::Recordset &rows, const QString &search)
{
    if (!rows.isOpen())
        return false;
    const bool onRow = !rows.isBOF() && !rows.isEOF();
    // A bookmark of 0 means there is no row to return to, as when the cursor sat before the first
    // row or after the last.
    const db::Bookmark start = onRow ? rows.bookmark() : 0;
    if (!rows.isEOF())
        rows.moveNext();
    // Past the end the search wraps to the first row. Still being at EOF after moveFirst() means
    // there are no rows at all.
    if (rows.isEOF())
        rows.moveFirst();
    if (rows.isEOF())
        return false;
    // Every field but the first, through the rowset's index of their texts.
    QList<int> columns;
    for (int column = 1; column < rows.fieldCount(); ++column)
        columns << column;
    const int found = db::findRowContaining(rows, columns, search, rows.currentRow(),
        [&rows](int row, int column) { return findText(rows, row, column); });
    if (found >= 0)
        return rows.setCurrentRow(found);
    // The moves above shifted the cursor, so a miss puts it back on the row it started from.
    if (start != 0)
        rows.setBookmark(start);
    return false;
}

bool findValue(db::Recordset &rows, const QString &column, const QString &value)
{
    return findFromCurrent(rows, column, [&](int index, int from) {
        return rows.findRowWithText(index, value, from);
    });
}

bool findKey(db::Recordset &rows, const QString &column, double key)
{
    return findFromCurrent(rows, column,
        [&](int index, int from) { return rows.findRowWithNumber(index, key, from); });
}

void first(db::Recordset &rows)
{
    if (rows.isOpen() && rows.recordCount() > 0)
        rows.moveFirst();
}

void last(db::Recordset &rows)
{
    if (rows.isOpen() && rows.recordCount() > 0)
        rows.moveLast();
}

void next(db::Recordset &rows)
{
    if (!rows.isOpen() || rows.isEOF())
        return;
    rows.moveNext();
    // The recordCount() check keeps an empty rowset from beeping.
    if (rows.isEOF() && rows.recordCount() > 0) {
        QApplication::beep();
        rows.moveLast();
    }
}

void previous(db::Recordset &rows)
{
    if (!rows.isOpen() || rows.isBOF())
        return;
    rows.movePrevious();
    if (rows.isBOF() && rows.recordCount() > 0) {
        QApplication::beep();
        rows.moveFirst();
    }
}

} // namespace tiz::lists::RowCommands
