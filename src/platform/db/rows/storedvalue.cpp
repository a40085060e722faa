/*
 * Lets the current stored row of a rowset take a value as read from the database. storedCell finds
 * that row and column or tells the connection why not. takeStoredValue and takeAsRead then change
 * the row's original values, and also the edit's backup or saved status when an edit is under way
 * on that row, before telling the rowset the row changed.
 */
#include "platform/db/rows/storedvalue.h"

#include "platform/db/connection.h"
#include "platform/db/rows/recordsetdata_p.h"

#include <optional>

namespace tiz::db {

namespace {

// The reason goes out with code 0 only when the rowset has a connection; always false, so callers
// can return it.
bool refuse(Recordset &rows, const QString &reason)
{
    if (Connection *connection = rows.connection())
        connection->setError(0, reason);
    return false;
}

// Values of different kinds never count as the same, whatever Value's == does across kinds.
bool same(const Value &a, const Value &b)
{
    return a.kind() == b.kind() && a == b;
}

// The current stored row of `rows` and the index of `column` in it; none,
// with the reason told to the connection, where there is no such row.
struct StoredCell
{
    RecordsetData *data = nullptr;
    RecordsetRow *row = nullptr;
    std::size_t index = 0;
    int at = -1;

    // Whether the row is the one an edit under way began on.
    bool beingEdited() const { return data->editMode == EditMode::InProgress && data->editRow == row->bookmark; }
};

std::optional<StoredCell> storedCell(Recordset &rows, const QString &column)
{
    RecordsetData *d = RecordsetData::of(rows);
    const int index = rows.fieldIndex(column);
    const int at = rows.currentRow();
    if (!d || index < 0) {
        refuse(rows, QStringLiteral("The rowset has no column %1.").arg(column));
        return std::nullopt;
    }
    if (at < 0) {
        refuse(rows, QStringLiteral("There is no current row."));
        return std::nullopt;
    }
    RecordsetRow &row = d->rows[std::size_t(at)];
    // A new row was never read, so there is nothing to take as read.
    if (row.status == RecordsetRow::Status::New) {
        refuse(rows, QStringLiteral("A new row has no stored values yet."));
        return std::nullopt;
    }
    return StoredCell { d, &row, std::size_t(index), at };
}

}  // namespace

bool takeStoredValue(Recordset &rows, const QString &column, const Value &stored)
{
    const std::optional<StoredCell> cell = storedCell(rows, column);
    if (!cell)
        return false;
    RecordsetRow &row = *cell->row;
    const std::size_t index = cell->index;
    std::vector<Value> &now = row.values();
    // The value as read is the original where the row keeps one, else the current value.
    const Value asRead = row.original ? (*row.original)[index] : now[index];
    if (row.original)
        (*row.original)[index] = stored;
    // Only a cell unedited since reading shows the stored value; an edit is kept.
    if (same(now[index], asRead))
        now[index] = stored;
    // An edit cancelled later goes back to the row as stored.
    std::vector<Value> &backup = cell->data->editBackup;
    if (cell->beingEdited() && index < backup.size() && same(backup[index], asRead))
        backup[index] = stored;
    cell->data->changed(cell->at);
    return true;
}

bool takeAsRead(Recordset &rows, const QString &column, const Value &stored)
{
    const std::optional<StoredCell> cell = storedCell(rows, column);
    if (!cell)
        return false;
    RecordsetRow &row = *cell->row;
    // Without originals the row copies its current values, so only this column's as-read value
    // differs from what it holds.
    if (!row.original)
        row.original = std::make_unique<std::vector<Value>>(row.values());
    (*row.original)[cell->index] = stored;
    // Modified, so the next write compares against `stored` and stores the row's value.
    if (row.status == RecordsetRow::Status::Unchanged)
        row.status = RecordsetRow::Status::Modified;
    RecordsetRow::Status &before = cell->data->editStatusBefore;
    // The status saved when the edit began changes too, so going back to it still leaves the row
    // Modified.
    if (cell->beingEdited() && before == RecordsetRow::Status::Unchanged)
        before = RecordsetRow::Status::Modified;
    cell->data->changed(cell->at);
    return true;
}

}  // namespace tiz::db
