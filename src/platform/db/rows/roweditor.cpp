/*
 * Applies edits to the cursor's shared rowset data `d` and writes them back through a RowWriter.
 * setValue converts a value to its stored form before anything changes, then beginEdit opens an
 * edit of the current row, saving a backup and the row's original values. update closes the edit:
 * under BatchOptimistic it only marks the row Modified, otherwise writeRowNow sends it at once.
 * updateBatch sends every pending delete, update and insert in one batch inside a Transaction and
 * touches the rows only after the commit. cancelUpdate and cancelBatch restore rows from the
 * backup, the originals and the deleted list.
 */
#include "platform/db/rows/roweditor_p.h"

#include "platform/db/connection.h"
#include "platform/db/rows/recordsetobserver.h"
#include "platform/db/rows/rowwriter_p.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tiz::db {

bool RowEditor::setValue(int index, const Value &value)
{
    // Checks run before any state changes: a refused value opens no edit and leaves an edit of
    // another row open.
    if (!d)
        return false;
    if (index < 0 || index >= fieldCount())
        return fail(QStringLiteral("The rowset has no such column."));
    if (d->lock == LockType::ReadOnly)
        return fail(QStringLiteral("The rowset is read-only."));
    const int row = currentRow();
    if (row < 0)
        return fail(QStringLiteral("There is no current row."));
    Value stored;
    if (!storedForm(index, value, &stored))
        return false;
    if (!beginEdit())
        return false;
    const int at = currentRow();  // ending another edit may have moved rows
    if (at < 0)
        return false;
    RecordsetRow &edited = d->rows[at];
    edited.values()[index] = std::move(stored);
    // Even a Null (an Empty value included) counts as given, so the insert sends an explicit NULL
    // instead of letting the column take its default.
    if (edited.status == RecordsetRow::Status::New)
        edited.assigned[index] = true;
    d->changed(at);
    return true;
}

namespace {

bool isNumberColumn(DataType type)
{
    // Seven column types count as numbers; a text or double given to any of them goes through the
    // conversions below.
    switch (type) {
    case DataType::SmallInt:
    case DataType::Integer:
    case DataType::Single:
    case DataType::Double:
    case DataType::Currency:
    case DataType::BigInt:
    case DataType::Numeric:
        return true;
    default:
        return false;
    }
}

bool isIntegerColumn(DataType type)
{
    return type == DataType::SmallInt || type == DataType::Integer || type == DataType::BigInt;
}

// The whole numbers a column of that type holds on the server; SQLite would
// keep any of them, so both engines are held to the server's range.
struct WholeNumberRange
{
    std::int64_t lowest;
    std::int64_t highest;
};

// Only SmallInt and Integer are narrowed; BigInt, and every other type, gets the full 64-bit
// range, so such values are never refused for range.
WholeNumberRange rangeOf(DataType type)
{
    switch (type) {
    case DataType::SmallInt:
        return {-32768, 32767};
    case DataType::Integer:
        return {-2147483648LL, 2147483647LL};
    default:
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

}  // namespace

// One rule on both engines: Empty is stored as Null, a text in a number
// column is stored as its number or refused (SQLite would keep the text),
// and a whole-number column takes whole numbers only: SQLite would keep 12.5
// where the server refuses the batch, and rounding would change what was
// typed without a word. A number that is not finite ("nan", "inf") is no
// number either: SQLite would store NaN as Null and the server keep it.
bool RowEditor::storedForm(int index, const Value &value, Value *stored)
{
    // Empty is accepted for every column, before any type check.
    if (value.isEmpty()) {
        *stored = Value::null();
        return true;
    }
    const ColumnInfo &info = d->columns[index];
    const bool integerColumn = isIntegerColumn(info.type);
    // A non-finite double is refused only for number columns; in a text column it falls through to
    // be stored as it is.
    if (value.kind() == Value::Kind::Double && isNumberColumn(info.type) && !std::isfinite(value.toDouble()))
        return fail(QStringLiteral("Type mismatch: '%1' is not a number for the column %2.")
                        .arg(value.toText(), info.name));
    // An integer bound for a whole-number column needs no parsing, only the range check.
    if (value.kind() == Value::Kind::Integer && integerColumn)
        return inRange(value.toInteger(), info, stored);
    // Everything else is stored unchanged, for example an integer 5 in a Double column stays an
    // integer, and any value in a text column stays as given.
    if (!(value.isText() && isNumberColumn(info.type))
        && !(value.kind() == Value::Kind::Double && integerColumn)) {
        *stored = value;
        return true;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return fail(QStringLiteral("Type mismatch: '%1' is not a number for the column %2.")
                        .arg(value.toText(), info.name));
    // A fractional column takes the parsed number: text "12.5" in a Numeric column is stored as
    // the double 12.5.
    if (!integerColumn) {
        *stored = Value(number);
        return true;
    }
    // Beyond ±2^63 a double has no exact whole-number form to compare with.
    constexpr double kLimit = 9223372036854775808.0;
    // The range test keeps the cast to int64 defined; the round trip then refuses fractions: 12.5
    // casts to 12, 12.0 != 12.5, refused; 12.0 gives back 12.0 and goes on to inRange as 12.
    if (!(number > -kLimit && number < kLimit)
        || number != static_cast<double>(static_cast<std::int64_t>(number)))
        return fail(QStringLiteral("Type mismatch: '%1' is not a whole number for the column %2.")
                        .arg(value.toText(), info.name));
    return inRange(static_cast<std::int64_t>(number), info, stored);
}

bool RowEditor::inRange(std::int64_t number, const ColumnInfo &info, Value *stored)
{
    const WholeNumberRange range = rangeOf(info.type);
    // For example 40000 in a SmallInt column is refused with the message naming -32768 to 32767.
    if (number < range.lowest || number > range.highest)
        return fail(QStringLiteral("Type mismatch: '%1' is outside the range of the column %2 (%3 to %4).")
                        .arg(number)
                        .arg(info.name)
                        .arg(range.lowest)
                        .arg(range.highest));
    *stored = Value(static_cast<long long>(number));
    return true;
}

bool RowEditor::beginEdit()
{
    const Bookmark current = bookmark();
    // A second setValue on the row already being edited reuses the open edit; an edit of another
    // row is written first, and if that fails no new edit starts.
    if (d->editMode != EditMode::None) {
        if (d->editRow == current)
            return true;
        if (!update())
            return false;
    }
    RecordsetRow &row = d->rows[currentRow()];
    d->editMode = EditMode::InProgress;
    d->editRow = current;
    // The backup is what cancelUpdate and deleteCurrent put back; it is a full copy, so the row is
    // unpacked here.
    d->editBackup = row.values();
    d->editStatusBefore = row.status;
    d->appendedColumns.clear();
    // Only an Unchanged row without one gets its as-read values kept; a Modified row already has
    // them and a New row has none.
    row.keepOriginal();
    return true;
}

bool RowEditor::insertNew(int row)
{
    if (!d)
        return false;
    if (d->lock == LockType::ReadOnly)
        return fail(QStringLiteral("The rowset is read-only."));
    // An open edit is written first; on failure no row is added.
    if (d->editMode != EditMode::None && !update())
        return false;
    RecordsetRow fresh;
    fresh.setValues(std::vector<Value>(d->columns.size(), Value::null()));
    // No column is given yet, so an insert of the row untouched sends only defaults.
    fresh.assigned.assign(d->columns.size(), false);
    fresh.status = RecordsetRow::Status::New;
    fresh.bookmark = d->nextBookmark++;
    // Where the cursor stood before the add; cancelUpdate goes back there.
    d->rowBeforeAdd = bookmark();
    d->editMode = EditMode::Add;
    d->editRow = fresh.bookmark;
    d->editBackup.clear();
    d->editStatusBefore = RecordsetRow::Status::New;
    d->appendedColumns.clear();
    // The position is clamped: 99 in a ten-row set inserts at 10, the end, and -3 at 0.
    d->insertRow(std::clamp(row, 0, d->rowCount()), std::move(fresh), &m_cursor);
    return true;
}

bool RowEditor::writeRowNow(int index, std::vector<BatchStep> &ahead)
{
    RowWriter *writer = d->rowWriter();
    if (!writer)
        return false;
    RecordsetRow &row = d->rows[index];
    Connection &connection = *d->connection.get();
    // Inside an outer transaction the write may still be rolled back, so what it changed is
    // recorded for that case.
    const bool provisional = connection.transactionDepth() > 0;
    WrittenRow written;
    if (row.status == RecordsetRow::Status::New) {
        std::vector<Value> stored;
        // With steps ahead, the insert rides in the same batch as them.
        if (!(ahead.empty() ? writer->insert(row, &stored) : writer->insertAfter(ahead, row, &stored)))
            return false;
        if (provisional) {
            // Captured before setValues, so valuesBefore holds the row as edited and valuesAfter
            // what the database stored (a generated key, defaults).
            written = writtenRow(row);
            written.valuesAfter = stored;
        }
        row.setValues(std::move(stored));
    } else if (row.original) {
        if (!(ahead.empty() ? writer->update(row) : writer->updateAfter(ahead, row)))
            return false;
        if (provisional)
            written = writtenRow(row);
    } else {
        // Nothing to write.
        return ahead.empty() || connection.executeBatch(ahead);
    }
    // The written row becomes the new baseline: a later update diffs against these values.
    row.status = RecordsetRow::Status::Unchanged;
    row.original.reset();
    if (provisional)
        d->rememberWrite(connection, std::move(written));
    return true;
}

WrittenRow RowEditor::writtenRow(const RecordsetRow &row)
{
    WrittenRow written;
    written.bookmark = row.bookmark;
    written.statusBefore = row.status;
    // A new row has no stored form before the insert, so its edited values are kept instead of
    // originals.
    if (row.status == RecordsetRow::Status::New)
        written.valuesBefore = row.values();
    else
        written.storedBefore = row.originalValues();
    return written;
}

bool RowEditor::update(std::vector<BatchStep> ahead)
{
    if (!d)
        return false;
    // Without a row to write now, what goes ahead goes alone.
    const auto aheadAlone = [&] { return ahead.empty() || d->connection.get()->executeBatch(ahead); };
    // With no edit open, only the steps ahead run.
    if (d->editMode == EditMode::None)
        return aheadAlone();
    const int index = d->indexOf(d->editRow);
    // The edited row is no longer in the rowset, so the edit is dropped without a write.
    if (index < 0) {
        d->editMode = EditMode::None;
        return aheadAlone();
    }
    RecordsetRow &row = d->rows[index];
    if (d->lock == LockType::BatchOptimistic) {
        // Nothing is sent under BatchOptimistic; the row is only marked so updateBatch picks it
        // up. The kind is compared too, so integer 1 against double 1.0 counts as changed.
        if (row.status == RecordsetRow::Status::Unchanged && row.original) {
            const std::vector<Value> &original = *row.original;
            bool same = true;
            for (size_t i = 0; same && i < original.size(); ++i)
                same = original[i].kind() == row.values()[i].kind() && original[i] == row.values()[i];
            // An edit that left every value as read leaves the row Unchanged with no pending
            // change.
            if (same)
                row.original.reset();
            else
                row.status = RecordsetRow::Status::Modified;
        }
        // The steps ahead still run now, even though the row waits for the batch.
        if (!aheadAlone())
            return false;
    } else if (!writeRowNow(index, ahead)) {
        return false;  // the edit stays open: fix and update() again, or cancel
    }
    // The edit is closed only once the write succeeded.
    d->editMode = EditMode::None;
    d->editBackup.clear();
    d->appendedColumns.clear();
    d->changed(index);
    return true;
}

void RowEditor::cancelUpdate()
{
    if (!d || d->editMode == EditMode::None)
        return;
    const int index = d->indexOf(d->editRow);
    const EditMode mode = d->editMode;
    // The mode is cleared first, so the edit counts as closed even when its row is gone.
    d->editMode = EditMode::None;
    d->appendedColumns.clear();
    if (index < 0)
        return;
    // An added row is dropped; if the row the cursor was on before the add is gone, the cursor
    // goes past the last row.
    if (mode == EditMode::Add) {
        d->takeRow(index);
        const int before = d->indexOf(d->rowBeforeAdd);
        moveTo(before >= 0 ? before : d->rowCount());
        return;
    }
    RecordsetRow &row = d->rows[index];
    row.setValues(std::move(d->editBackup));
    row.status = d->editStatusBefore;
    // The original was made by beginEdit for this edit only; a Modified row keeps its original,
    // which still holds the values as read.
    if (row.status == RecordsetRow::Status::Unchanged)
        row.original.reset();
    d->editBackup.clear();
    d->changed(index);
}

bool RowEditor::deleteCurrent()
{
    if (!d)
        return false;
    if (d->lock == LockType::ReadOnly)
        return fail(QStringLiteral("The rowset is read-only."));
    const int index = currentRow();
    if (index < 0)
        return fail(QStringLiteral("There is no current row."));
    RecordsetRow &row = d->rows[index];
    // Deleting the row under edit needs no write of the edit; an Add-mode row is New and is
    // dropped just below.
    if (d->editMode != EditMode::None && d->editRow == row.bookmark) {
        // The edit is dropped with the row; what is written is the row as read.
        if (d->editMode == EditMode::InProgress) {
            row.setValues(std::move(d->editBackup));
            row.status = d->editStatusBefore;
            if (row.status == RecordsetRow::Status::Unchanged)
                row.original.reset();
        }
        d->editMode = EditMode::None;
        d->editBackup.clear();
    } else if (d->editMode != EditMode::None && !update()) {
        return false;
    }
    // A row never inserted is only taken out: nothing is sent.
    if (row.status == RecordsetRow::Status::New) {
        d->takeRow(index);
        return true;
    }
    // Optimistic deletes go to the database at once; the former index is kept so a rolled-back
    // outer transaction can put the row back.
    if (d->lock == LockType::Optimistic) {
        RowWriter *writer = d->rowWriter();
        if (!writer || !writer->remove(row))
            return false;
        RecordsetRow gone = d->takeRow(index);
        d->rememberDelete(*d->connection.get(), std::move(gone), index);
        return true;
    }
    // Other lock types queue the delete, with its position, for updateBatch or cancelBatch.
    d->deleted.push_back({d->takeRow(index), index});
    return true;
}

bool RowEditor::updateBatch(std::vector<BatchStep> ahead)
{
    if (!d)
        return false;
    if (d->lock == LockType::ReadOnly)
        return fail(QStringLiteral("The rowset is read-only."));
    // Closes any open edit; under BatchOptimistic this marks the row Modified so it is in the
    // batch.
    if (!update())
        return false;
    if (!hasPendingChanges())
        return ahead.empty() || d->connection.get()->executeBatch(ahead);
    RowWriter *writer = d->rowWriter();  // null also when the connection is gone
    if (!writer)
        return false;
    // All or nothing: the rowset changes only after the commit.
    Transaction transaction(*d->connection.get());
    if (!transaction.isActive())
        return false;
    // Every write goes in one batch: on a server one round trip, however
    // many rows changed. Deletes first, then the rows in their order.
    std::vector<BatchStep> steps = std::move(ahead);
    // For example 2 steps ahead, one delete, row 3 Modified and row 5 New give {-2, -2, -1, 3, 5}.
    std::vector<int> stepRows(steps.size(), -2);  // per step: the row it writes, -1 for a delete, -2 ahead
    for (const RecordsetData::DeletedRow &gone : d->deleted) {
        steps.push_back(writer->removeStep(gone.row));
        stepRows.push_back(-1);
    }
    const int count = d->rowCount();
    for (int i = 0; i < count; ++i) {
        const RecordsetRow &row = d->rows[i];
        if (row.status == RecordsetRow::Status::Modified) {
            // A Modified row whose values match its originals yields no step, yet is still marked
            // Unchanged after the commit.
            if (std::optional<BatchStep> step = writer->updateStep(row)) {
                steps.push_back(std::move(*step));
                stepRows.push_back(i);
            }
        } else if (row.status == RecordsetRow::Status::New) {
            steps.push_back(writer->insertStep(row));
            stepRows.push_back(i);
        }
    }
    // Any failure from here to the commit returns before the rows are touched, leaving every
    // change pending.
    if (!steps.empty() && !d->connection.get()->executeBatch(steps))
        return false;
    std::vector<std::pair<int, std::vector<Value>>> inserted;
    for (size_t s = 0; s < steps.size(); ++s) {
        const int i = stepRows[s];
        if (i == -2)
            continue;
        // Insert steps give back the stored row; deletes and updates must each have hit exactly
        // one row, else the conflict error is set.
        if (i >= 0 && d->rows[i].status == RecordsetRow::Status::New) {
            std::vector<Value> stored;
            if (!writer->inserted(steps[s], d->rows[i], &stored))
                return false;
            // Collected in step order, which follows the row order, so the one iterator below
            // meets them in order.
            inserted.emplace_back(i, std::move(stored));
        } else if (!writer->changedOne(steps[s])) {
            return false;
        }
    }
    if (!transaction.commit())
        return false;
    // Inside an outer transaction the rows are saved only when it commits.
    Connection &connection = *d->connection.get();
    for (RecordsetData::DeletedRow &gone : d->deleted)
        d->rememberDelete(connection, std::move(gone.row), gone.formerIndex);
    d->deleted.clear();
    const bool provisional = connection.transactionDepth() > 0;
    auto stored = inserted.begin();
    for (int i = 0; i < count; ++i) {
        RecordsetRow &row = d->rows[i];
        if (row.status == RecordsetRow::Status::Unchanged)
            continue;
        WrittenRow written = provisional ? writtenRow(row) : WrittenRow();
        // Matches by row index; a row with no insert entry keeps its values.
        if (stored != inserted.end() && stored->first == i) {
            row.setValues(std::move(stored->second));
            ++stored;
        }
        // Only new rows record values after, which are the ones the database returned.
        written.valuesAfter = provisional && row.status == RecordsetRow::Status::New ? row.values()
                                                                                       : std::vector<Value>();
        row.status = RecordsetRow::Status::Unchanged;
        row.original.reset();
        if (provisional)
            d->rememberWrite(connection, std::move(written));
        d->changed(i);
    }
    return true;
}

void RowEditor::cancelBatch()
{
    if (!d)
        return;
    // An open edit is rolled back before the rows are rebuilt.
    cancelUpdate();
    // Every cursor of the rowset is told before and after, since rows vanish and come back.
    for (Recordset *cursor : d->cursors)
        cursor->tellAboutToReset();
    std::vector<RecordsetRow> kept;
    kept.reserve(d->rows.size());
    for (RecordsetRow &row : d->rows) {
        if (row.status == RecordsetRow::Status::New)
            continue;
        // Unchanged rows are kept as they are; cancelUpdate has already put back any open edit.
        if (row.status == RecordsetRow::Status::Modified) {
            row.setValues(std::move(*row.original));
            row.original.reset();
            row.status = RecordsetRow::Status::Unchanged;
        }
        kept.push_back(std::move(row));
    }
    d->rows = std::move(kept);
    // Deletes are undone last-first, each at the index it had when deleted: rows A B C, delete B
    // at 1 then C at 1; C goes back at 1 giving A C, then B at 1 giving A B C.
    for (auto gone = d->deleted.rbegin(); gone != d->deleted.rend(); ++gone) {
        RecordsetRow &row = gone->row;
        if (row.original) {
            row.setValues(std::move(*row.original));
            row.original.reset();
        }
        row.status = RecordsetRow::Status::Unchanged;
        // Dropping new rows can shorten the list, so the index is clamped to the end.
        const int at = std::clamp(gone->formerIndex, 0, d->rowCount());
        d->rows.insert(d->rows.begin() + at, std::move(row));
    }
    d->deleted.clear();
    d->rowsMoved();
    d->resetAll();
    for (Recordset *cursor : d->cursors)
        cursor->tellReset();
}

}  // namespace tiz::db
