/*
 * Puts a value read back from the database into a Recordset's current row through its shared data.
 * takeStoredValue makes the value the row's stored one, and also its current one where it had not
 * been changed. takeAsRead changes only what the row counts as stored, so the row then reads as
 * modified. Both refuse a missing column, a missing current row and a new row, and both report the
 * change to the recordset's data.
 */
#include "platform/db/storedvalue.h"

#include "platform/db/connection.h"
#include "platform/db/recordsetdata_p.h"

namespace tiz::db {

namespace {

bool refuse(Recordset &rows, const QString &reason)
{
    // The error is set with code 0. Without a connection, only false is returned.
    if (Connection *connection = rows.connection())
        connection->setError(0, reason);
    return false;
}

bool same(const Value &a, const Value &b)
{
    // The kinds must match too, because Value's == takes Integer 1 and Double 1.0 as equal. Here
    // those count as different.
    return a.kind() == b.kind() && a == b;
}

}  // namespace

bool takeStoredValue(Recordset &rows, const QString &column, const Value &stored)
{
    RecordsetData *d = RecordsetData::of(rows);
    const int index = rows.fieldIndex(column);
    const int at = rows.currentRow();
    if (!d || index < 0)
        return refuse(rows, QStringLiteral("The rowset has no column %1.").arg(column));
    if (at < 0)
        return refuse(rows, QStringLiteral("There is no current row."));
    RecordsetRow &row = d->rows[std::size_t(at)];
    if (row.status == RecordsetRow::Status::New)
        return refuse(rows, QStringLiteral("A new row has no stored values yet."));
    std::vector<Value> &now = row.values();
    // The row's original is its value as read once the row has been edited; otherwise the current
    // value is. It is copied before either one is overwritten.
    const Value asRead = row.original ? (*row.original)[std::size_t(index)] : now[std::size_t(index)];
    if (row.original)
        (*row.original)[std::size_t(index)] = stored;
    // Example: read as 5, the stored value is now 6. Unedited, the current 5 becomes 6. If the
    // user had typed 7, the 7 stays and only the original becomes 6.
    if (same(now[std::size_t(index)], asRead))
        now[std::size_t(index)] = stored;
    // An edit cancelled later goes back to the row as stored.
    const bool editing = d->editMode == EditMode::InProgress && d->editRow == row.bookmark;
    if (editing && std::size_t(index) < d->editBackup.size() && same(d->editBackup[std::size_t(index)], asRead))
        d->editBackup[std::size_t(index)] = stored;
    d->changed(at);
    return true;
}

bool takeAsRead(Recordset &rows, const QString &column, const Value &stored)
{
    RecordsetData *d = RecordsetData::of(rows);
    const int index = rows.fieldIndex(column);
    const int at = rows.currentRow();
    if (!d || index < 0)
        return refuse(rows, QStringLiteral("The rowset has no column %1.").arg(column));
    if (at < 0)
        return refuse(rows, QStringLiteral("There is no current row."));
    RecordsetRow &row = d->rows[std::size_t(at)];
    if (row.status == RecordsetRow::Status::New)
        return refuse(rows, QStringLiteral("A new row has no stored values yet."));
    // The original is first made from the current values, so the other columns count as stored as
    // they now stand.
    if (!row.original)
        row.original = std::make_unique<std::vector<Value>>(row.values());
    (*row.original)[std::size_t(index)] = stored;
    // A row that is already Modified or in another state keeps its status.
    if (row.status == RecordsetRow::Status::Unchanged)
        row.status = RecordsetRow::Status::Modified;
    const bool editing = d->editMode == EditMode::InProgress && d->editRow == row.bookmark;
    // This makes cancelling the edit return the row to Modified, not Unchanged.
    if (editing && d->editStatusBefore == RecordsetRow::Status::Unchanged)
        d->editStatusBefore = RecordsetRow::Status::Modified;
    d->changed(at);
    return true;
}

}  // namespace tiz::db
