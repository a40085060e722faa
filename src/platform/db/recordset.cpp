#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/dataerror.h"
#include "platform/db/findcriteria.h"
#include "platform/db/recordsetdata_p.h"
#include "platform/db/recordsetobserver.h"
#include "platform/db/rowwriter_p.h"
#include "platform/db/transaction.h"

#include <algorithm>

namespace tiz::db {

Recordset::Recordset() = default;

Recordset::Recordset(std::shared_ptr<RecordsetData> data) : d(std::move(data))
{
    attach();
    m_position = d->rows.empty() ? -1 : 0;
}

Recordset::~Recordset()
{
    detach();
    const auto observers = m_observers;
    for (RecordsetObserver *observer : observers)
        observer->recordsetDestroyed();
}

Recordset::Recordset(Recordset &&other) noexcept
{
    *this = std::move(other);
}

// Observers stay with the object they registered with: a grid bound to this
// rowset shows the rows moved into it, and the moved-from one is closed.
Recordset &Recordset::operator=(Recordset &&other) noexcept
{
    if (this == &other)
        return *this;
    tellAboutToReset();
    other.tellAboutToReset();
    detach();
    other.detach();
    d = std::move(other.d);
    m_position = other.m_position;
    m_onDeleted = other.m_onDeleted;
    other.d.reset();
    other.m_position = -1;
    other.m_onDeleted = false;
    attach();
    other.tellReset();
    tellReset();
    return *this;
}

void Recordset::attach()
{
    if (d)
        d->cursors.push_back(this);
}

void Recordset::detach()
{
    if (d)
        d->cursors.erase(std::remove(d->cursors.begin(), d->cursors.end(), this), d->cursors.end());
}

void Recordset::tellAboutToReset()
{
    for (RecordsetObserver *observer : m_observers)
        observer->aboutToReset();
}

void Recordset::tellReset()
{
    for (RecordsetObserver *observer : m_observers)
        observer->reset();
    tellCursorMoved();
}

void Recordset::tellCursorMoved()
{
    const int row = currentRow();
    const Bookmark at = bookmark();
    if (row == m_toldRow && at == m_toldBookmark)
        return;
    m_toldRow = row;
    m_toldBookmark = at;
    const auto observers = m_observers;
    for (RecordsetObserver *observer : observers)
        observer->cursorMoved(row);
}

bool Recordset::fail(const QString &message)
{
    if (d)
        d->setError(0, message);
    return false;
}

const ProviderErrors &Recordset::errors() const
{
    static const ProviderErrors none;
    if (!d)
        return none;
    if (Connection *live = d->connection.get())
        return live->errors();
    return d->staleErrors;
}

bool Recordset::open(Connection &connection, const QString &sql, const QList<Value> &values,
                     LockType lock)
{
    tellAboutToReset();
    detach();
    d.reset();
    m_position = -1;
    m_onDeleted = false;
    auto data = std::make_shared<RecordsetData>();
    data->connection = connection.handle();
    data->sql = sql;
    data->parameters = values;
    data->lock = lock;
    const bool ok = data->load(nullptr);
    if (ok) {
        d = std::move(data);
        attach();
        m_position = d->rows.empty() ? -1 : 0;
    }
    tellReset();
    return ok;
}

void Recordset::close()
{
    tellAboutToReset();
    detach();
    d.reset();
    m_position = -1;
    m_onDeleted = false;
    tellReset();
}

bool Recordset::isOpen() const { return d != nullptr; }
Connection *Recordset::connection() const { return d ? d->connection.get() : nullptr; }
LockType Recordset::lockType() const { return d ? d->lock : LockType::ReadOnly; }
QString Recordset::sql() const { return d ? d->sql : QString(); }

void Recordset::setUpdateTarget(const QString &table, const QString &keyColumn)
{
    if (!d)
        return;
    d->updateTable = table;
    d->keyColumn = keyColumn;
    d->writer.reset();
}

QString Recordset::updateTable() const { return d ? d->updateTable : QString(); }
QString Recordset::keyColumn() const { return d ? d->keyColumn : QString(); }

// On a row just deleted the rowset is at neither end: the next move decides.
bool Recordset::isBOF() const
{
    if (d && m_onDeleted)
        return false;
    return !d || d->rows.empty() || (m_position < 0);
}

bool Recordset::isEOF() const
{
    if (d && m_onDeleted)
        return false;
    return !d || d->rows.empty() || m_position >= d->rowCount();
}

int Recordset::currentRow() const
{
    if (!d || m_onDeleted || m_position < 0 || m_position >= d->rowCount())
        return -1;
    return m_position;
}

void Recordset::moveTo(int row)
{
    m_onDeleted = false;
    m_position = std::clamp(row, -1, d->rowCount());
    tellCursorMoved();
}

// Leaving a row that is being edited ends the edit as update() does; when
// that fails the cursor stays and the failure is raised: the move's result
// only says whether a row is current, so a loop until EOF could not tell.
#define TIZ_END_EDIT_OR_STAY()                                                  \
    do {                                                                        \
        if (d->editMode != EditMode::None && !update())                         \
            raiseLastError();                                                   \
    } while (false)

void Recordset::raiseLastError() const
{
    const ProviderErrors &list = errors();
    if (list.isEmpty())
        throw DataError(0, QStringLiteral("The row being left could not be written."));
    throw DataError(list.first().number, list.first().description);
}

bool Recordset::moveFirst()
{
    if (!d)
        return false;
    TIZ_END_EDIT_OR_STAY();
    moveTo(d->rows.empty() ? -1 : 0);
    return currentRow() >= 0;
}

bool Recordset::moveLast()
{
    if (!d)
        return false;
    TIZ_END_EDIT_OR_STAY();
    moveTo(d->rowCount() - 1);
    return currentRow() >= 0;
}

bool Recordset::moveNext()
{
    if (!d)
        return false;
    TIZ_END_EDIT_OR_STAY();
    if (m_onDeleted)
        m_onDeleted = false;
    else if (m_position < d->rowCount())
        ++m_position;
    tellCursorMoved();
    return currentRow() >= 0;
}

bool Recordset::movePrevious()
{
    if (!d)
        return false;
    TIZ_END_EDIT_OR_STAY();
    m_onDeleted = false;
    if (m_position >= 0)
        --m_position;
    tellCursorMoved();
    return currentRow() >= 0;
}

bool Recordset::move(int rows)
{
    if (!d)
        return false;
    TIZ_END_EDIT_OR_STAY();
    moveTo(m_position + rows);
    return currentRow() >= 0;
}

int Recordset::recordCount() const
{
    return d ? d->rowCount() : 0;
}

int Recordset::absolutePosition() const
{
    const int row = currentRow();
    if (row >= 0)
        return row + 1;
    if (d && m_onDeleted)
        return PositionUnknown;  // on a row just deleted
    if (!d || d->rows.empty() || m_position < 0)
        return PositionBOF;
    if (m_position >= d->rowCount())
        return PositionEOF;
    return PositionUnknown;  // on a row just deleted
}

bool Recordset::setAbsolutePosition(int position)
{
    if (!d || position < 1 || position > d->rowCount())
        return fail(QStringLiteral("There is no row at position %1.").arg(position));
    return setCurrentRow(position - 1);
}

Bookmark Recordset::bookmark() const
{
    const int row = currentRow();
    return row < 0 ? 0 : d->rows[row].bookmark;
}

bool Recordset::setBookmark(Bookmark bookmark)
{
    if (!d)
        return false;
    const int row = d->indexOf(bookmark);
    if (row < 0)
        return fail(QStringLiteral("The bookmark names no row of this rowset."));
    return setCurrentRow(row);
}

Recordset Recordset::clone() const
{
    if (!d)
        return Recordset();
    return Recordset(d);
}

bool Recordset::find(const QString &criteria, int skip, SearchDirection direction, Bookmark start)
{
    if (!d)
        return false;
    QString problem;
    const auto condition = FindCriteria::parse(criteria, &problem);
    if (!condition)
        return fail(problem);
    const int column = fieldIndex(condition->column());
    if (column < 0)
        return fail(QStringLiteral("The rowset has no column %1.").arg(condition->column()));
    TIZ_END_EDIT_OR_STAY();
    const bool forward = direction == SearchDirection::Forward;
    int row;
    if (start != 0) {
        row = d->indexOf(start);
        if (row < 0)
            return fail(QStringLiteral("The bookmark names no row of this rowset."));
    } else if (m_onDeleted) {
        row = forward ? m_position : m_position - 1;
    } else if (forward) {
        row = std::max(m_position, 0);  // from EOF nothing is left to examine
    } else {
        row = std::min(m_position, d->rowCount() - 1);  // nor from BOF backwards
    }
    row += forward ? skip : -skip;
    const int count = d->rowCount();
    for (; row >= 0 && row < count; row += forward ? 1 : -1) {
        if (condition->matches(d->rows[row].values[column])) {
            moveTo(row);
            return true;
        }
    }
    moveTo(forward ? count : -1);
    return false;
}

bool Recordset::requery()
{
    if (!d)
        return false;
    d->editMode = EditMode::None;
    d->editBackup.clear();
    for (Recordset *cursor : d->cursors)
        cursor->tellAboutToReset();
    const bool ok = d->load(nullptr);
    d->resetAll();
    for (Recordset *cursor : d->cursors)
        cursor->tellReset();
    return ok;
}

int Recordset::fieldCount() const
{
    return d ? static_cast<int>(d->columns.size()) : 0;
}

const ColumnInfo &Recordset::column(int index) const
{
    return d->columns[index];
}

int Recordset::fieldIndex(const QString &name) const
{
    return d ? d->columnByName.value(name.toLower(), -1) : -1;
}

Field Recordset::field(int index)
{
    return Field(this, index);
}

int Recordset::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataError(DataError::FieldNotFound,
                        QStringLiteral("Item cannot be found in the collection corresponding to the "
                                       "requested name or ordinal: %1.")
                            .arg(name));
    return index;
}

Field Recordset::field(const QString &name)
{
    return Field(this, requireField(name));
}

Value Recordset::value(int index) const
{
    return valueAt(currentRow(), index);
}

Value Recordset::value(const QString &name) const
{
    return value(requireField(name));
}

Value Recordset::originalValue(int index) const
{
    const int row = currentRow();
    if (row < 0 || index < 0 || index >= fieldCount())
        return Value();
    return d->rows[row].originalValues()[index];
}

bool Recordset::setValue(int index, const Value &value)
{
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
    edited.values[index] = std::move(stored);
    if (edited.status == RecordsetRow::Status::New)
        edited.assigned[index] = true;
    d->changed(at);
    return true;
}

namespace {

bool isNumberColumn(DataType type)
{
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

}  // namespace

// One rule on both engines: Empty is stored as Null, and a text in a number
// column is stored as its number or refused (SQLite would keep the text).
bool Recordset::storedForm(int index, const Value &value, Value *stored)
{
    if (value.isEmpty()) {
        *stored = Value::null();
        return true;
    }
    const ColumnInfo &info = d->columns[index];
    if (!value.isText() || !isNumberColumn(info.type)) {
        *stored = value;
        return true;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return fail(QStringLiteral("Type mismatch: '%1' is not a number for the column %2.")
                        .arg(value.toText(), info.name));
    if (isIntegerColumn(info.type) && number == static_cast<double>(static_cast<std::int64_t>(number)))
        *stored = Value(static_cast<long long>(number));
    else
        *stored = Value(number);
    return true;
}

bool Recordset::setValue(const QString &name, const Value &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return fail(QStringLiteral("The rowset has no column %1.").arg(name));
    return setValue(index, value);
}

bool Recordset::beginEdit()
{
    const Bookmark current = bookmark();
    if (d->editMode != EditMode::None) {
        if (d->editRow == current)
            return true;
        if (!update())
            return false;
    }
    RecordsetRow &row = d->rows[currentRow()];
    d->editMode = EditMode::InProgress;
    d->editRow = current;
    d->editBackup = row.values;
    d->editStatusBefore = row.status;
    d->appendedColumns.clear();
    row.keepOriginal();
    return true;
}

EditMode Recordset::editMode() const
{
    return d ? d->editMode : EditMode::None;
}

bool Recordset::addNew()
{
    return insertNew(d ? d->rowCount() : 0);
}

bool Recordset::insertNew(int row)
{
    if (!d)
        return false;
    if (d->lock == LockType::ReadOnly)
        return fail(QStringLiteral("The rowset is read-only."));
    if (d->editMode != EditMode::None && !update())
        return false;
    RecordsetRow fresh;
    fresh.values.assign(d->columns.size(), Value::null());
    fresh.assigned.assign(d->columns.size(), false);
    fresh.status = RecordsetRow::Status::New;
    fresh.bookmark = d->nextBookmark++;
    d->rowBeforeAdd = bookmark();
    d->editMode = EditMode::Add;
    d->editRow = fresh.bookmark;
    d->editBackup.clear();
    d->editStatusBefore = RecordsetRow::Status::New;
    d->appendedColumns.clear();
    d->insertRow(std::clamp(row, 0, d->rowCount()), std::move(fresh), this);
    return true;
}

bool Recordset::writeRowNow(int index)
{
    RowWriter *writer = d->rowWriter();
    if (!writer)
        return false;
    RecordsetRow &row = d->rows[index];
    Connection &connection = *d->connection.get();
    const bool provisional = connection.transactionDepth() > 0;
    WrittenRow written;
    if (row.status == RecordsetRow::Status::New) {
        std::vector<Value> stored;
        if (!writer->insert(row, &stored))
            return false;
        if (provisional) {
            written = writtenRow(row);
            written.valuesAfter = stored;
        }
        row.values = std::move(stored);
    } else if (row.original) {
        if (!writer->update(row))
            return false;
        if (provisional)
            written = writtenRow(row);
    } else {
        return true;  // nothing to write
    }
    row.status = RecordsetRow::Status::Unchanged;
    row.original.reset();
    if (provisional)
        d->rememberWrite(connection, std::move(written));
    return true;
}

WrittenRow Recordset::writtenRow(const RecordsetRow &row)
{
    WrittenRow written;
    written.bookmark = row.bookmark;
    written.statusBefore = row.status;
    if (row.status == RecordsetRow::Status::New)
        written.valuesBefore = row.values;
    else
        written.storedBefore = row.originalValues();
    return written;
}

bool Recordset::update()
{
    if (!d)
        return false;
    if (d->editMode == EditMode::None)
        return true;
    const int index = d->indexOf(d->editRow);
    if (index < 0) {
        d->editMode = EditMode::None;
        return true;
    }
    RecordsetRow &row = d->rows[index];
    if (d->lock == LockType::BatchOptimistic) {
        if (row.status == RecordsetRow::Status::Unchanged && row.original) {
            const std::vector<Value> &original = *row.original;
            bool same = true;
            for (size_t i = 0; same && i < original.size(); ++i)
                same = original[i].kind() == row.values[i].kind() && original[i] == row.values[i];
            if (same)
                row.original.reset();
            else
                row.status = RecordsetRow::Status::Modified;
        }
    } else if (!writeRowNow(index)) {
        return false;  // the edit stays open: fix and update() again, or cancel
    }
    d->editMode = EditMode::None;
    d->editBackup.clear();
    d->appendedColumns.clear();
    d->changed(index);
    return true;
}

void Recordset::cancelUpdate()
{
    if (!d || d->editMode == EditMode::None)
        return;
    const int index = d->indexOf(d->editRow);
    const EditMode mode = d->editMode;
    d->editMode = EditMode::None;
    d->appendedColumns.clear();
    if (index < 0)
        return;
    if (mode == EditMode::Add) {
        d->takeRow(index);
        const int before = d->indexOf(d->rowBeforeAdd);
        moveTo(before >= 0 ? before : d->rowCount());
        return;
    }
    RecordsetRow &row = d->rows[index];
    row.values = std::move(d->editBackup);
    row.status = d->editStatusBefore;
    if (row.status == RecordsetRow::Status::Unchanged)
        row.original.reset();
    d->editBackup.clear();
    d->changed(index);
}

bool Recordset::deleteCurrent()
{
    if (!d)
        return false;
    if (d->lock == LockType::ReadOnly)
        return fail(QStringLiteral("The rowset is read-only."));
    const int index = currentRow();
    if (index < 0)
        return fail(QStringLiteral("There is no current row."));
    RecordsetRow &row = d->rows[index];
    if (d->editMode != EditMode::None && d->editRow == row.bookmark) {
        // The edit is dropped with the row; what is written is the row as read.
        if (d->editMode == EditMode::InProgress) {
            row.values = std::move(d->editBackup);
            row.status = d->editStatusBefore;
            if (row.status == RecordsetRow::Status::Unchanged)
                row.original.reset();
        }
        d->editMode = EditMode::None;
        d->editBackup.clear();
    } else if (d->editMode != EditMode::None && !update()) {
        return false;
    }
    if (row.status == RecordsetRow::Status::New) {
        d->takeRow(index);
        return true;
    }
    if (d->lock == LockType::Optimistic) {
        RowWriter *writer = d->rowWriter();
        if (!writer || !writer->remove(row))
            return false;
        RecordsetRow gone = d->takeRow(index);
        d->rememberDelete(*d->connection.get(), std::move(gone), index);
        return true;
    }
    d->deleted.push_back({d->takeRow(index), index});
    return true;
}

bool Recordset::hasPendingChanges() const
{
    if (!d)
        return false;
    if (d->editMode != EditMode::None || !d->deleted.empty())
        return true;
    return std::any_of(d->rows.begin(), d->rows.end(), [](const RecordsetRow &row) {
        return row.status != RecordsetRow::Status::Unchanged;
    });
}

bool Recordset::updateBatch()
{
    if (!d)
        return false;
    if (d->lock == LockType::ReadOnly)
        return fail(QStringLiteral("The rowset is read-only."));
    if (!update())
        return false;
    if (!hasPendingChanges())
        return true;
    RowWriter *writer = d->rowWriter();  // null also when the connection is gone
    if (!writer)
        return false;
    // All or nothing: the rowset changes only after the commit.
    Transaction transaction(*d->connection.get());
    if (!transaction.isActive())
        return false;
    for (const RecordsetData::DeletedRow &gone : d->deleted)
        if (!writer->remove(gone.row))
            return false;
    std::vector<std::pair<int, std::vector<Value>>> inserted;
    const int count = d->rowCount();
    for (int i = 0; i < count; ++i) {
        const RecordsetRow &row = d->rows[i];
        if (row.status == RecordsetRow::Status::Modified) {
            if (!writer->update(row))
                return false;
        } else if (row.status == RecordsetRow::Status::New) {
            std::vector<Value> stored;
            if (!writer->insert(row, &stored))
                return false;
            inserted.emplace_back(i, std::move(stored));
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
        if (stored != inserted.end() && stored->first == i) {
            row.values = std::move(stored->second);
            ++stored;
        }
        written.valuesAfter = provisional && row.status == RecordsetRow::Status::New ? row.values
                                                                                       : std::vector<Value>();
        row.status = RecordsetRow::Status::Unchanged;
        row.original.reset();
        if (provisional)
            d->rememberWrite(connection, std::move(written));
        d->changed(i);
    }
    return true;
}

void Recordset::cancelBatch()
{
    if (!d)
        return;
    cancelUpdate();
    for (Recordset *cursor : d->cursors)
        cursor->tellAboutToReset();
    std::vector<RecordsetRow> kept;
    kept.reserve(d->rows.size());
    for (RecordsetRow &row : d->rows) {
        if (row.status == RecordsetRow::Status::New)
            continue;
        if (row.status == RecordsetRow::Status::Modified) {
            row.values = std::move(*row.original);
            row.original.reset();
            row.status = RecordsetRow::Status::Unchanged;
        }
        kept.push_back(std::move(row));
    }
    d->rows = std::move(kept);
    for (auto gone = d->deleted.rbegin(); gone != d->deleted.rend(); ++gone) {
        RecordsetRow &row = gone->row;
        if (row.original) {
            row.values = std::move(*row.original);
            row.original.reset();
        }
        row.status = RecordsetRow::Status::Unchanged;
        const int at = std::clamp(gone->formerIndex, 0, d->rowCount());
        d->rows.insert(d->rows.begin() + at, std::move(row));
    }
    d->deleted.clear();
    d->rowsMoved();
    d->resetAll();
    for (Recordset *cursor : d->cursors)
        cursor->tellReset();
}

bool Recordset::setCurrentRow(int row)
{
    if (!d || row < 0 || row >= d->rowCount())
        return false;
    if (d->editMode != EditMode::None && d->editRow != d->rows[row].bookmark) {
        const Bookmark target = d->rows[row].bookmark;
        if (!update())
            return false;
        row = d->indexOf(target);
        if (row < 0)
            return false;
    }
    moveTo(row);
    return true;
}

Value Recordset::valueAt(int row, int column) const
{
    if (!d || row < 0 || row >= d->rowCount() || column < 0 || column >= fieldCount())
        return Value();
    return d->rows[row].values[column];
}

bool Recordset::setValueAt(int row, int column, const Value &value)
{
    if (!setCurrentRow(row))
        return false;
    return setValue(column, value);
}

bool Recordset::isNewRow(int row) const
{
    return d && row >= 0 && row < d->rowCount() && d->rows[row].status == RecordsetRow::Status::New;
}

bool Recordset::isModifiedRow(int row) const
{
    if (!d || row < 0 || row >= d->rowCount())
        return false;
    const RecordsetRow &r = d->rows[row];
    return r.status == RecordsetRow::Status::Modified || (r.original && d->editRow == r.bookmark);
}

void Recordset::addObserver(RecordsetObserver *observer)
{
    m_observers.push_back(observer);
}

void Recordset::removeObserver(RecordsetObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

}  // namespace tiz::db
