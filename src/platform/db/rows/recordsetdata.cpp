#include "platform/db/rows/recordsetdata_p.h"

#include "platform/db/statements/chunkedread_p.h"
#include "platform/db/connection.h"
#include "platform/db/rows/recordsetobserver.h"
#include "platform/db/rows/rowdisposal_p.h"
#include "platform/db/rows/rowwriter_p.h"
#include "platform/db/statement.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace tiz::db {

RecordsetData::RecordsetData() = default;
RecordsetData::~RecordsetData()
{
    RowDisposal::release(std::move(rows));
}

namespace {
QString staleConnectionMessage()
{
    return QStringLiteral("The connection this rowset was read from has been closed or replaced; "
                          "open the rowset again.");
}
}  // namespace

Connection *RecordsetData::liveConnection()
{
    if (Connection *live = connection.get()) {
        staleErrors.clear();
        return live;
    }
    // Its statements belong to the session that ended.
    writer.reset();
    setError(0, staleConnectionMessage());
    return nullptr;
}

void RecordsetData::setError(std::int64_t number, const QString &description)
{
    if (Connection *object = connection.object())
        object->setError(number, description);
    if (!connection.get())
        staleErrors = {ProviderError{number, description}};
}

RowWriter *RecordsetData::rowWriter()
{
    Connection *live = liveConnection();
    if (!live)
        return nullptr;
    if (!writer) {
        auto made = std::make_unique<RowWriter>(*live, updateTable, keyColumn, columns);
        if (!made->prepare())
            return nullptr;
        writer = std::move(made);
    }
    return writer.get();
}

void RecordsetData::indexColumns()
{
    columnByName.clear();
    columnBySpelling.clear();
    for (int i = static_cast<int>(columns.size()) - 1; i >= 0; --i)
        columnByName.insert(columns[i].name.toLower(), i);
    for (const ColumnInfo &column : columns)
        columnBySpelling.insert(column.name, columnByName.value(column.name.toLower()));
}

namespace {

    // A key as the first page's rows and the rest's compare it.
    QString recordsetKeyText(const Value &key)
    {
        if (!key.isNumber())
            return key.toText();
        // Whole keys (the usual) as integers: much cheaper than 17 digits.
        const double number = key.toDouble();
        if (number == std::trunc(number) && std::abs(number) < 9007199254740992.0)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', 17);
    }

    // A row as the first page's rows and the rest's compare it when no key
    // tells them apart: every value with its kind (equal rows read the same
    // way give the same text; rows that differ in any value do not).
    QString recordsetRowText(const std::vector<Value> &values)
    {
        QString text;
        for (const Value &value : values) {
            text += QChar(u'A' + int(value.kind()));
            if (value.kind() == Value::Kind::DateTime) {
                const QDateTime when = value.toDateTime();
                text += QString::number(when.date().toJulianDay()) + u':'
                    + QString::number(when.time().msecsSinceStartOfDay()) + u':'
                    + QString::number(int(when.timeSpec()));
            } else if (value.kind() == Value::Kind::Text || value.kind() == Value::Kind::Bytes) {
                const QString content = value.toText();
                text += (content.isNull() ? QStringLiteral("n") : QString::number(content.size())) + u':' + content;
            } else {
                text += value.toText();
            }
            text += QChar(0x1f);
        }
        return text;
    }

} // namespace

QString RecordsetData::firstPageIdentity(const std::vector<Value> &values) const
{
    return restKeyColumn >= 0 ? recordsetKeyText(values[size_t(restKeyColumn)]) : recordsetRowText(values);
}

bool RecordsetData::load(QString *problem)
{
    unread.reset();  // a read still going belongs to the rows being replaced
    restPending = false;
    restApart = false;
    restColumnsToCheck = false;
    rowsOnFirstPage.clear();
    readFailed = false;
    Connection *live = liveConnection();
    if (!live) {
        if (problem)
            *problem = staleConnectionMessage();
        return false;
    }
    const bool pageFirst = firstPage > 0 && !firstPageSql.isEmpty();
    // Rows read a page at a time need not wait whole in the engine's memory.
    const QString query = pageFirst ? firstPageSql : firstPage > 0 ? ChunkedRead::marked(sql) : sql;
    auto statement = std::make_unique<Statement>(live->prepare(query, Connection::StatementUse::Once));
    // A list's rows take as long as they take; an interactive read does not.
    std::optional<Connection::UnlimitedWait> longRead;
    if (firstPage > 0)
        longRead.emplace(*live);
    if (!statement->isValid() || !statement->exec(parameters)) {
        if (problem && !live->errors().isEmpty())
            *problem = live->errors().first().description;
        return false;
    }
    const int count = statement->columnCount();
    writer.reset();  // it holds the columns of the last run
    ++loadNumber;
    columns.clear();
    columns.reserve(count);
    for (int i = 0; i < count; ++i)
        columns.push_back(statement->column(i));
    indexColumns();
    RowDisposal::release(std::move(rows));
    deleted.clear();
    nextBookmark = 1;
    rowsMoved();
    // Indexing the key while each row is at hand costs little; walking the
    // rows for it later costs a read of every row from memory.
    keyColumnToIndex = keysToIndex.isEmpty() ? -1 : columnByName.value(keysToIndex.toLower(), -1);
    keysRead.clear();
    unread = std::move(statement);
    // The rows read here are not told: the observers learn them with the
    // reset that follows a load.
    const bool ok = readPage(firstPage > 0 ? firstPage : std::numeric_limits<int>::max(), false);
    if (pageFirst && ok && unread) {
        // A full first page: the query itself gives the rows after it.
        unread.reset();
        restPending = true;
        restKeyColumn = firstPageKey.isEmpty() ? -1 : columnByName.value(firstPageKey.toLower(), -1);
        std::vector<Value> cells(columns.size());
        for (const RecordsetRow &row : rows) {
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i] = row.value(i);
            ++rowsOnFirstPage[firstPageIdentity(cells)];
        }
        // Read apart, they hold no write of the session back: its pages stay
        // as read, and the rest shows what it has committed by then. Read in
        // the session, any write first reads them (rows of one moment), so
        // that a rollback cannot take their cursor along.
        if (!live->readsListsApart())
            live->holdQueryToRunFor(weak_from_this());
        return true;
    }
    if (unread)
        holdUnreadRows(*live);
    return ok;
}

bool RecordsetData::startRest()
{
    restPending = false;
    Connection *live = liveConnection();
    if (!live) {
        readFailed = true;
        return false;
    }
    restApart = live->readsListsApart();
    if (runRest(*live))
        return true;
    // A second session the server refuses (a role or server sized for one
    // session per clerk) leaves the clerk's own to read on.
    return restApart && !readFailed && readOnInOwnSession(nullptr);
}

bool RecordsetData::runRest(Connection &live)
{
    const bool apart = restApart;
    const QString query = ChunkedRead::marked(sql);
    auto statement = std::make_unique<Statement>(
        apart ? live.prepareListRead(query) : live.prepare(query, Connection::StatementUse::Once));
    const Connection::UnlimitedWait longRead(live);
    if (!statement->isValid() || !statement->exec(parameters)) {
        readFailed = !apart;
        return false;
    }
    if (!apart)
        restSession = live.serverSession();
    unread = std::move(statement);
    // A server may still be computing them: they are compared when they come.
    restColumnsToCheck = true;
    if (!unread->waitsForServer() && !restColumnsMatch())
        return false;
    // (Read on in the own session by then, the rows are held already.)
    if (!apart)
        holdUnreadRows(live);
    return true;
}

bool RecordsetData::ownSessionReplaced() const
{
    const Connection *live = connection.get();
    return !restApart && live && live->transactionDepth() == 0 && live->serverSession() != restSession;
}

bool RecordsetData::readOnInOwnSession(const std::vector<RecordsetRow> *notYetHeld)
{
    unread.reset();
    restApart = false;
    Connection *live = liveConnection();
    if (!live) {
        readFailed = true;
        return false;
    }
    // The query runs again for the rows after those read so far, which are
    // left out as the first page's are: by their key where they have one.
    rowsOnFirstPage.clear();
    std::vector<Value> cells(columns.size());
    const auto leaveOut = [this, &cells](const RecordsetRow &row) {
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = row.value(i);
        ++rowsOnFirstPage[firstPageIdentity(cells)];
    };
    for (const RecordsetRow &row : rows)
        leaveOut(row);
    if (notYetHeld)
        for (const RecordsetRow &row : *notYetHeld)
            leaveOut(row);
    return runRest(*live);
}

void RecordsetData::tellRestFailure(const Statement &rest)
{
    if (restApart && !rest.errors().isEmpty())
        setError(rest.errors().first().number, rest.errors().first().description);
}

bool RecordsetData::restColumnsMatch()
{
    if (!restColumnsToCheck)
        return true;
    restColumnsToCheck = false;
    const int count = unread->columnCount();
    if (unread->failed()) {
        // The server refused the query once its answer came (reason on the
        // connection), or the session that read it was lost meanwhile.
        if (restApart || ownSessionReplaced())
            return readOnInOwnSession(nullptr);
        unread.reset();
        readFailed = true;
        return false;
    }
    if (count == static_cast<int>(columns.size()))
        return true;
    setError(0, QStringLiteral("The rows after the first page came with other columns."));
    unread.reset();
    readFailed = true;
    return false;
}

void RecordsetData::holdUnreadRows(Connection &live)
{
    restSession = live.serverSession();
    unread->holdRowsFor(weak_from_this());
    // A server's rows wait in a cursor that other reads may run beside.
    // Declared outside a transaction, the cursor is held: the server computed
    // its rows whole and keeps them past any later commit or rollback, so a
    // write of the session runs beside it (a save does not wait for a list
    // still being read). Declared inside one, a rollback would take the
    // cursor along: a write first reads it to the end, as it does a query
    // not run yet.
    if (live.engine() == Engine::Postgres && live.transactionDepth() > 0)
        live.holdQueryToRunFor(weak_from_this());
}

bool RecordsetData::readRows(int count)
{
    return readPage(count, true);
}

bool RecordsetData::isOnFirstPage(const std::vector<Value> &values)
{
    // Rows equal in the order may come in another order than the page's
    // (a LIMIT sorts otherwise), so the page's rows are looked for by value,
    // not skipped by count; once all are found, nothing is looked up.
    if (rowsOnFirstPage.isEmpty())
        return false;
    const auto found = rowsOnFirstPage.find(firstPageIdentity(values));
    if (found == rowsOnFirstPage.end())
        return false;
    if (--found.value() == 0)
        rowsOnFirstPage.erase(found);
    return true;
}

bool RecordsetData::readPage(int count, bool tell)
{
    if (!unread && restPending && !startRest())
        return false;
    if (!unread)
        return !readFailed;
    if (!restColumnsMatch())
        return false;
    const int first = rowCount();
    std::vector<RecordsetRow> fresh;
    std::vector<RecordsetRow> &into = tell ? fresh : rows;
    const size_t wanted = size_t(std::max(0, count - first));
    if (wanted < 100000)
        into.reserve(into.size() + wanted);
    int held = first;
    bool ended = false;
    // One row's values as read, packed into the row (and reused) when they can be.
    std::vector<Value> cells;
    cells.reserve(columns.size());
    while (held < count) {
        if (!unread->next()) {
            // The session apart lost (or refusing) in the middle of the
            // rows, or the clerk's own session lost and opened again: the
            // clerk's own session reads on from where they stand.
            if (unread->failed() && (restApart || ownSessionReplaced())
                && readOnInOwnSession(tell ? &fresh : nullptr) && restColumnsMatch())
                continue;
            ended = true;
            break;
        }
        unread->readRow(cells);
        if (isOnFirstPage(cells))
            continue;
        if (keyColumnToIndex >= 0 && cells[size_t(keyColumnToIndex)].isNumber())
            keysRead.emplace_back(cells[size_t(keyColumnToIndex)].toDouble(), held);
        RecordsetRow row = RecordsetRow::read(cells);
        row.bookmark = nextBookmark++;
        into.push_back(std::move(row));
        ++held;
    }
    if (ended && unread) {
        readFailed = unread->failed();
        if (readFailed)
            tellRestFailure(*unread);
    }
    if (tell && !fresh.empty()) {
        const int last = first + int(fresh.size()) - 1;
        tellObservers([first, last](RecordsetObserver *observer) { observer->rowsAboutToBeAppended(first, last); });
        rows.insert(rows.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        rowsMoved();
        tellObservers([first, last](RecordsetObserver *observer) { observer->rowsAppended(first, last); });
    }
    if (ended) {
        unread.reset();
        if (keyColumnToIndex >= 0)
            valueIndex.adoptNumbers(keyColumnToIndex, std::move(keysRead));
        keysRead.clear();
    }
    return !readFailed;
}

void RecordsetData::readToEnd()
{
    if (hasUnread())
        readRows(std::numeric_limits<int>::max());
}

void RecordsetData::insertRow(int index, RecordsetRow row, Recordset *mover)
{
    tellObservers([index](RecordsetObserver *observer) { observer->rowAboutToBeInserted(index); });
    rows.insert(rows.begin() + index, std::move(row));
    rowsMoved();
    for (Recordset *cursor : cursors) {
        if (cursor == mover) {
            cursor->m_position = index;
            cursor->m_onDeleted = false;
        } else if (cursor->m_position >= index) {
            ++cursor->m_position;
        }
    }
    tellObservers([index](RecordsetObserver *observer) { observer->rowInserted(index); });
    for (Recordset *cursor : std::vector<Recordset *>(cursors))
        cursor->tellCursorMoved();
}

RecordsetRow RecordsetData::takeRow(int index)
{
    tellObservers([index](RecordsetObserver *observer) { observer->rowAboutToBeRemoved(index); });
    RecordsetRow row = std::move(rows[index]);
    rows.erase(rows.begin() + index);
    rowsMoved();
    for (Recordset *cursor : cursors) {
        if (cursor->m_position > index)
            --cursor->m_position;
        else if (cursor->m_position == index)
            cursor->m_onDeleted = true;  // the next move goes on from here
    }
    tellObservers([index](RecordsetObserver *observer) { observer->rowRemoved(index); });
    for (Recordset *cursor : std::vector<Recordset *>(cursors))
        cursor->tellCursorMoved();
    return row;
}

void RecordsetData::changed(int index)
{
    valueIndex.clear();
    tellObservers([index](RecordsetObserver *observer) { observer->rowChanged(index); });
}

void RecordsetData::rememberWrite(Connection &on, WrittenRow written)
{
    if (on.transactionDepth() == 0)
        return;
    auto shared = std::make_shared<WrittenRow>(std::move(written));
    on.onRollback([weak = weak_from_this(), load = loadNumber, shared] {
        const auto data = weak.lock();
        if (data && data->loadNumber == load)
            data->undoWrite(*shared);
    });
}

void RecordsetData::rememberDelete(Connection &on, RecordsetRow row, int formerIndex)
{
    if (on.transactionDepth() == 0)
        return;
    auto shared = std::make_shared<RecordsetRow>(std::move(row));
    on.onRollback([weak = weak_from_this(), load = loadNumber, shared, formerIndex] {
        const auto data = weak.lock();
        if (data && data->loadNumber == load)
            data->undoDelete(std::move(*shared), formerIndex);
    });
}

namespace {

// Columns the insert filled in (the key, defaults) go back to what they were,
// unless they were changed since.
void forgetFilledIn(std::vector<Value> &values, const WrittenRow &written)
{
    for (size_t i = 0; i < values.size() && i < written.valuesBefore.size(); ++i) {
        const Value &before = written.valuesBefore[i];
        const Value &after = written.valuesAfter[i];
        const bool filled = before.kind() != after.kind() || !(before == after);
        if (filled && values[i].kind() == after.kind() && values[i] == after)
            values[i] = before;
    }
}

bool sameValues(const std::vector<Value> &a, const std::vector<Value> &b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind() != b[i].kind() || !(a[i] == b[i]))
            return false;
    return a.size() == b.size();
}

}  // namespace

void RecordsetData::undoWrite(const WrittenRow &written)
{
    RecordsetRow *row = nullptr;
    const int index = indexOf(written.bookmark);
    std::vector<DeletedRow>::iterator gone = deleted.end();
    if (index >= 0) {
        row = &rows[index];
    } else {
        gone = std::find_if(deleted.begin(), deleted.end(),
                            [&](const DeletedRow &d) { return d.row.bookmark == written.bookmark; });
        if (gone == deleted.end())
            return;
        row = &gone->row;
    }
    const bool editing = editMode == EditMode::InProgress && editRow == written.bookmark;
    if (written.statusBefore == RecordsetRow::Status::New) {
        if (gone != deleted.end()) {
            deleted.erase(gone);  // never stored: nothing to delete
            return;
        }
        forgetFilledIn(row->values(), written);
        row->original.reset();
        row->status = RecordsetRow::Status::New;
        if (editing) {
            forgetFilledIn(editBackup, written);
            editStatusBefore = RecordsetRow::Status::New;
        }
    } else if (sameValues(row->values(), written.storedBefore) && !editing) {
        row->original.reset();
        row->status = RecordsetRow::Status::Unchanged;
    } else {
        row->original = std::make_unique<std::vector<Value>>(written.storedBefore);
        row->status = RecordsetRow::Status::Modified;
        if (editing)
            editStatusBefore = RecordsetRow::Status::Modified;
    }
    if (index >= 0)
        changed(index);
}

void RecordsetData::undoDelete(RecordsetRow row, int formerIndex)
{
    // The database still has the row: its delete is pending again.
    deleted.push_back({std::move(row), formerIndex});
}

void RecordsetData::resetAll()
{
    for (Recordset *cursor : cursors) {
        cursor->m_position = rows.empty() ? -1 : 0;
        cursor->m_onDeleted = false;
    }
}

}  // namespace tiz::db
