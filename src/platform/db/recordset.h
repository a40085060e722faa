#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/columninfo.h"
#include "platform/db/rows/field.h"
#include "platform/db/providererror.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tiz::db {

class Connection;
class RecordsetObserver;
struct RecordsetData;
struct RecordsetRow;
struct WrittenRow;

// How a rowset may change its rows: not at all; each row written by
// update(); or all changes written together by updateBatch().
enum class LockType { ReadOnly, Optimistic, BatchOptimistic };
enum class EditMode { None, InProgress, Add };
enum class SearchDirection { Forward, Backward };

// A row's identity within a rowset and its clones; 0 is no row. Reading the
// rows (open, requery) numbers them afresh from 1 in their order, so a
// bookmark kept from before stands for the row at the same place; rows added
// later get numbers after those.
using Bookmark = std::uint64_t;

// A client-side rowset: every row of a query in memory with its values as
// read. Changes go to one base table, named by setUpdateTarget(), by its key
// column, as bound values; keys that the database generates come back into
// the row. A row changed or deleted by someone else since it was read is
// reported as a failure (errors() of the connection), never overwritten.
//
// Fields are found by index or by name (without regard to case). Setting a
// field starts an edit of the current row; moving to another row ends it as
// update() does.
class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Runs the query with '?' marks for `values` and reads every row. False
    // (and errors() on the connection) when the query fails; the rowset is
    // then closed. Once the connection is closed, opened again or destroyed,
    // every read from or write to the database fails with an error.
    bool open(Connection &connection, const QString &sql, const QList<Value> &values = {},
              LockType lock = LockType::ReadOnly);
    void close();
    bool isOpen() const;
    // Null once the session the rows were read in is over.
    Connection *connection() const;
    // The errors of the latest failure: the connection's own while it
    // lasts, afterwards the rowset's.
    const ProviderErrors &errors() const;
    LockType lockType() const;
    QString sql() const;

    void setUpdateTarget(const QString &table, const QString &keyColumn);
    QString updateTable() const;
    QString keyColumn() const;

    // Navigation. An empty rowset is at BOF and EOF at once; on a row just
    // deleted it is at neither until the next move. Leaving a row whose
    // edit cannot be written raises DataError and the cursor stays.
    bool isBOF() const;
    bool isEOF() const;
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool move(int rows);
    int recordCount() const;
    // 1 for the first row; PositionBOF / PositionEOF when off the rows,
    // PositionUnknown on a row just deleted.
    static constexpr int PositionUnknown = -1;
    static constexpr int PositionBOF = -2;
    static constexpr int PositionEOF = -3;
    int absolutePosition() const;
    bool setAbsolutePosition(int position);
    Bookmark bookmark() const;
    bool setBookmark(Bookmark bookmark);
    // Another cursor over the same rows (changes through either are seen by
    // both), on its first row.
    Recordset clone() const;
    // From the current row (after `skip` rows) towards the end or the
    // start: the first row meeting `criteria` becomes current. Not found:
    // at EOF (forward) or BOF (backward). Invalid criteria: false, position
    // unchanged, reason in errors().
    bool find(const QString &criteria, int skip = 0,
              SearchDirection direction = SearchDirection::Forward, Bookmark start = 0);
    // The first row (0-based) from `fromRow` on whose cell in `column` is a
    // number equal to `key`, or is not empty and reads as `text`; -1 when
    // none. The cursor does not move. The first search of a column indexes
    // its values, kept until rows or values change, so that positioning on
    // key after key does not walk the rows.
    int findRowWithNumber(int column, double key, int fromRow = 0) const;
    int findRowWithText(int column, const QString &text, int fromRow = 0) const;
    // A number column (by name) whose values open() and requery() index as
    // they read the rows, so that even the first findRowWithNumber() on it
    // does not walk the rows. Set before open().
    void indexNumbersOf(const QString &column);
    // Runs the query again; pending changes are dropped.
    bool requery();

    // Set before open(): open() and requery() read only the first
    // `firstRows` rows, so that a list can show them at once; the rest are
    // read when something needs them (a row past those read, the count, a
    // move to the end, a search, an edit), by readMore(), or whole before a
    // statement that may change something runs on the connection. The rows,
    // their order and every answer are the same as when all were read at
    // once.
    void readInPages(int firstRows);
    // Set before open(), with readInPages(): the first rows are read by
    // `firstPageSql`, a query of its own (with the same '?' values) that
    // gives the open's first rows in the same order, at most `firstRows` of
    // them, without the cost of the whole query (a LIMIT, figures computed
    // for the rows it keeps). The open's query then runs only when the rows
    // after those are needed, and its rows whose `keyColumn` value the first
    // page holds are left out; without a `keyColumn` (the rows have no key
    // of their own), those equal in every value to a row of the page, one
    // for each. Empty `firstPageSql`: the open's query gives every row.
    void readFirstPageBy(const QString &firstPageSql, const QString &keyColumn = {});
    // The rows read so far: all of them once hasUnreadRows() is false.
    int rowsRead() const;
    bool hasUnreadRows() const;
    // Reads up to `rows` more rows (observers are told of them as
    // appended). False when reading failed (reason in errors()): the rows
    // read before stay, and no more come.
    bool readMore(int rows);
    // As readMore(), without waiting for a server: the query for the rows
    // after the first page is started if it was not, and while the server
    // computes its rows none are read (true; waitsForServer() tells).
    bool readMoreIfReady(int rows);
    bool waitsForServer() const;
    // Whether reading the rows after the first ones failed.
    bool readFailed() const;

    // Fields of the current row.
    int fieldCount() const;
    const ColumnInfo &column(int index) const;
    int fieldIndex(const QString &name) const;  // -1 when none
    // By name: a name the rowset does not have raises DataError.
    Field field(int index);
    Field field(const QString &name);
    Field operator[](const QString &name) { return field(name); }
    Value value(int index) const;
    Value value(const QString &name) const;
    Value originalValue(int index) const;
    // Row `row`'s value of field `index` as it was read (or last saved).
    Value originalValueAt(int row, int index) const;
    // Empty is stored as Null; a text in a number column as its number, or
    // refused with a reason when it is none. A new row starts all Null and
    // inserts only the columns given a value (the others take the table's
    // defaults); a key the database generates is never written.
    bool setValue(int index, const Value &value);
    bool setValue(const QString &name, const Value &value);

    // Editing.
    EditMode editMode() const;
    bool addNew();
    // A new row before the row at `row` (0-based; recordCount() appends).
    bool insertNew(int row);
    bool update();
    // The same, with `ahead` sent first in the same batch as the row's
    // write (on a server the same round trip; alone when there is no row to
    // write now): a query among them is read as Connection::executeBatch()
    // leaves it, by running it again.
    bool update(std::vector<BatchStep> ahead);
    void cancelUpdate();
    bool deleteCurrent();
    // Inside a transaction of the caller's, rows written by update() and
    // updateBatch() show as saved (new keys included) but count as saved
    // only when the outermost transaction commits: a rollback makes them
    // pending again, as they were, to be sent once more.
    bool updateBatch();
    // The same, with `ahead` sent first in the same batch (on a server the
    // same round trip): a query among them is read as Connection::
    // executeBatch() leaves it, by running it again.
    bool updateBatch(std::vector<BatchStep> ahead);
    void cancelBatch();
    bool hasPendingChanges() const;
    // The error number of a write refused because someone else changed or
    // deleted the row since it was read.
    static constexpr std::int64_t WriteConflictError = -2147217864;
    // Its text, for writes of related rows refused for the same reason.
    static QString writeConflictText();

    // Rows by index (0-based), for grids.
    int currentRow() const;  // -1 off the rows
    bool setCurrentRow(int row);
    Value valueAt(int row, int column) const;
    // The same value without a copy, for passes over many rows; Empty off
    // the rows or columns. Good until the rows or that value change.
    const Value &valueRefAt(int row, int column) const;
    bool setValueAt(int row, int column, const Value &value);
    bool isNewRow(int row) const;
    bool isModifiedRow(int row) const;

    void addObserver(RecordsetObserver *observer);
    void removeObserver(RecordsetObserver *observer);

private:
    friend class Field;
    friend class RowEditor;
    explicit Recordset(std::shared_ptr<RecordsetData> data);
    void attach();
    void detach();
    void moveTo(int row);
    bool fail(const QString &message);
    [[noreturn]] void raiseLastError() const;
    int requireField(const QString &name) const;

    void tellAboutToReset();
    void tellReset();
    // Tells the observers when the cursor is on another row than last told.
    void tellCursorMoved();

    std::shared_ptr<RecordsetData> d;
    std::vector<RecordsetObserver *> m_observers;
    int m_position = -1;      // row index; -1 BOF, rowCount EOF
    bool m_onDeleted = false;  // the current row was just deleted
    int m_toldRow = -1;        // where the observers last saw the cursor
    Bookmark m_toldBookmark = 0;
    QString m_numbersToIndex;  // for the next open()
    int m_firstPage = 0;       // for the next open(); 0: every row at once
    QString m_firstPageSql;    // for the next open(): see readFirstPageBy()
    QString m_firstPageKey;
    friend struct RecordsetData;
};

}  // namespace tiz::db
