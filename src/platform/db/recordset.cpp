#include "platform/db/recordset.h"

#include "platform/db/connection.h"
#include "platform/db/statements/dataerror.h"
#include "platform/db/rows/recordsetdata_p.h"
#include "platform/db/rows/recordsetobserver.h"
#include "platform/db/rows/roweditor_p.h"
#include "platform/db/finding/rowfinder_p.h"
#include "platform/db/rows/rowwriter_p.h"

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
    m_numbersToIndex = std::move(other.m_numbersToIndex);
    m_firstPage = other.m_firstPage;
    m_firstPageSql = std::move(other.m_firstPageSql);
    m_firstPageKey = std::move(other.m_firstPageKey);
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
    data->keysToIndex = m_numbersToIndex;
    data->firstPage = m_firstPage;
    data->firstPageSql = m_firstPageSql;
    data->firstPageKey = m_firstPageKey;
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
    if (d && m_position >= 0)
        d->ensureRows(m_position + 1);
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
    d->ensureRows(row + 1);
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
    d->readToEnd();
    moveTo(d->rowCount() - 1);
    return currentRow() >= 0;
}

bool Recordset::moveNext()
{
    if (!d)
        return false;
    TIZ_END_EDIT_OR_STAY();
    if (m_onDeleted) {
        m_onDeleted = false;
    } else if (m_position < d->rowCount()) {
        d->ensureRows(m_position + 2);
        ++m_position;
    }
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
    if (!d)
        return 0;
    d->readToEnd();
    return d->rowCount();
}

void Recordset::readInPages(int firstRows)
{
    m_firstPage = std::max(0, firstRows);
}

void Recordset::readFirstPageBy(const QString &firstPageSql, const QString &keyColumn)
{
    m_firstPageSql = firstPageSql;
    m_firstPageKey = keyColumn;
}

int Recordset::rowsRead() const
{
    return d ? d->rowCount() : 0;
}

bool Recordset::hasUnreadRows() const
{
    return d && d->hasUnread();
}

bool Recordset::readMore(int rows)
{
    if (!d)
        return false;
    if (!d->hasUnread())
        return !d->readFailed;
    return d->readRows(d->rowCount() + std::max(1, rows));
}

bool Recordset::readMoreIfReady(int rows)
{
    if (!d)
        return false;
    if (!d->unread && d->restPending && !d->startRest())
        return false;
    if (waitsForServer())
        return true;
    return readMore(rows);
}

bool Recordset::waitsForServer() const
{
    return d && d->unread && d->unread->waitsForServer();
}

bool Recordset::readFailed() const
{
    return d && d->readFailed;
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
    if (d)
        d->ensureRows(position);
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
    if (d->indexOf(bookmark) < 0)
        d->readToEnd();  // a row not read yet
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
    d->readToEnd();
    RowFinder finder(*d, direction);
    QString problem;
    if (!finder.prepare(criteria, &problem))
        return fail(problem);
    TIZ_END_EDIT_OR_STAY();
    int row;
    if (start != 0) {
        row = d->indexOf(start);
        if (row < 0)
            return fail(QStringLiteral("The bookmark names no row of this rowset."));
    } else {
        row = finder.firstRow(m_position, m_onDeleted);
    }
    const int found = finder.search(row + (finder.isForward() ? skip : -skip));
    if (found >= 0) {
        moveTo(found);
        return true;
    }
    moveTo(finder.isForward() ? d->rowCount() : -1);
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
    if (!d)
        return -1;
    const auto spelled = d->columnBySpelling.constFind(name);
    if (spelled != d->columnBySpelling.constEnd())
        return *spelled;
    return d->columnByName.value(name.toLower(), -1);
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
    return originalValueAt(currentRow(), index);
}

Value Recordset::originalValueAt(int row, int index) const
{
    if (row < 0 || row >= int(d->rows.size()) || index < 0 || index >= fieldCount())
        return Value();
    const RecordsetRow &held = d->rows[row];
    return held.original ? (*held.original)[index] : held.value(std::size_t(index));
}

bool Recordset::setValue(int index, const Value &value) { return RowEditor(*this).setValue(index, value); }
bool Recordset::insertNew(int row) { return RowEditor(*this).insertNew(row); }
bool Recordset::update() { return RowEditor(*this).update(); }
bool Recordset::update(std::vector<BatchStep> ahead) { return RowEditor(*this).update(std::move(ahead)); }

QString Recordset::writeConflictText() { return RowWriter::conflictMessage(); }
void Recordset::cancelUpdate() { RowEditor(*this).cancelUpdate(); }
bool Recordset::deleteCurrent() { return RowEditor(*this).deleteCurrent(); }
bool Recordset::updateBatch() { return RowEditor(*this).updateBatch({}); }

bool Recordset::updateBatch(std::vector<BatchStep> ahead) { return RowEditor(*this).updateBatch(std::move(ahead)); }
void Recordset::cancelBatch() { RowEditor(*this).cancelBatch(); }

bool Recordset::setValue(const QString &name, const Value &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        return fail(QStringLiteral("The rowset has no column %1.").arg(name));
    return setValue(index, value);
}

EditMode Recordset::editMode() const
{
    return d ? d->editMode : EditMode::None;
}

bool Recordset::addNew()
{
    if (d)
        d->readToEnd();
    return insertNew(d ? d->rowCount() : 0);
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

bool Recordset::setCurrentRow(int row)
{
    if (d)
        d->ensureRows(row + 1);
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
    if (d && row >= 0)
        d->ensureRows(row + 1);
    if (!d || row < 0 || row >= d->rowCount() || column < 0 || column >= fieldCount())
        return Value();
    // Made from the packed row: reading every cell of a list keeps it packed.
    return d->rows[row].value(std::size_t(column));
}

const Value &Recordset::valueRefAt(int row, int column) const
{
    static const Value none;
    if (d && row >= 0)
        d->ensureRows(row + 1);
    if (!d || row < 0 || row >= d->rowCount() || column < 0 || column >= fieldCount())
        return none;
    // A reference needs the values themselves: the row is unpacked.
    return d->rows[row].values()[column];
}

bool Recordset::setValueAt(int row, int column, const Value &value)
{
    if (!setCurrentRow(row))
        return false;
    return setValue(column, value);
}

int Recordset::findRowWithNumber(int column, double key, int fromRow) const
{
    if (d)
        d->readToEnd();
    if (!d || column < 0 || column >= fieldCount() || fromRow >= d->rowCount())
        return -1;
    return d->valueIndex.findNumber(d->rows, column, key, qMax(0, fromRow));
}

void Recordset::indexNumbersOf(const QString &column)
{
    m_numbersToIndex = column;
}

int Recordset::findRowWithText(int column, const QString &text, int fromRow) const
{
    if (d)
        d->readToEnd();
    if (!d || column < 0 || column >= fieldCount() || fromRow >= d->rowCount())
        return -1;
    return d->valueIndex.findText(d->rows, column, text, qMax(0, fromRow));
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
