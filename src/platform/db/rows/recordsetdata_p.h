#pragma once

#include "platform/db/finding/bookmarkindex_p.h"
#include "platform/db/columninfo.h"
#include "platform/db/finding/columnvalueindex_p.h"
#include "platform/db/statements/connectionhandle.h"
#include "platform/db/statements/driver_p.h"
#include "platform/db/providererror.h"
#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetrow_p.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

namespace tiz::db {

class Connection;
class RecordsetObserver;
class RowWriter;

// A row as it was before a write inside a transaction, to return it to
// pending when the transaction is rolled back.
struct WrittenRow
{
    Bookmark bookmark = 0;
    RecordsetRow::Status statusBefore = RecordsetRow::Status::Unchanged;
    std::vector<Value> storedBefore;  // as the database held it (not for new rows)
    std::vector<Value> valuesBefore;  // new rows: before the insert ...
    std::vector<Value> valuesAfter;   // ... and with what the database filled in
};

// What a rowset and its clones share.
struct RecordsetData : std::enable_shared_from_this<RecordsetData>, PendingRead
{
    RecordsetData();
    ~RecordsetData();
    // The data under a rowset, every row read, for the searches kept beside
    // Recordset.
    static RecordsetData *of(const Recordset &rows)
    {
        if (rows.d)
            rows.d->readToEnd();
        return rows.d.get();
    }

    ConnectionHandle connection;  // the session the rows were read in
    ProviderErrors staleErrors;   // failures once that connection is gone
    QString sql;
    QList<Value> parameters;
    LockType lock = LockType::ReadOnly;
    QString updateTable;
    QString keyColumn;

    std::vector<ColumnInfo> columns;
    QHash<QString, int> columnByName;  // folded label -> first column with it
    // Each label as spelled -> what columnByName gives for it: code names
    // columns as they are spelled, and folding a name costs more than the
    // look-up itself.
    QHash<QString, int> columnBySpelling;
    std::vector<RecordsetRow> rows;
    struct DeletedRow
    {
        RecordsetRow row;
        int formerIndex;
    };
    std::vector<DeletedRow> deleted;  // waiting for updateBatch()
    Bookmark nextBookmark = 1;
    std::uint64_t loadNumber = 0;  // raised by every load: older bookmarks name other rows

    // The edit in progress (one per rowset and its clones).
    EditMode editMode = EditMode::None;
    Bookmark editRow = 0;
    std::vector<Value> editBackup;
    RecordsetRow::Status editStatusBefore = RecordsetRow::Status::Unchanged;
    Bookmark rowBeforeAdd = 0;
    QSet<int> appendedColumns;  // appendChunk() already replaced these

    // Sequential getChunk() reading.
    Bookmark chunkRow = 0;
    int chunkColumn = -1;
    qsizetype chunkOffset = 0;

    std::vector<Recordset *> cursors;  // each with its own observers
    std::unique_ptr<RowWriter> writer;  // made on the first write, kept with its statements

    // The connection while the session the rows were read in lasts; null
    // after it was closed, opened again or destroyed, with that failure
    // recorded (on the connection while it exists, else in staleErrors).
    Connection *liveConnection();
    void setError(std::int64_t number, const QString &description);

    // The writer for the update target; null (reason on the connection) when
    // the target cannot be written.
    RowWriter *rowWriter();

    // Inside a transaction a written row shows as saved (its new key
    // included) so later statements can use it; these keep what is needed to
    // make it pending again if the transaction is rolled back.
    void rememberWrite(Connection &on, WrittenRow written);
    void rememberDelete(Connection &on, RecordsetRow row, int formerIndex);

    int rowCount() const { return static_cast<int>(rows.size()); }
    // Where the row with this bookmark is; -1 when none.
    int indexOf(Bookmark bookmark) const { return bookmarks.find(rows, bookmark, nextBookmark); }
    // Rows were added, removed or put in another order.
    void rowsMoved()
    {
        bookmarks.rowsMoved();
        valueIndex.clear();
    }
    void indexColumns();
    bool load(QString *problem);

    // Reading in pages: load() reads the first `firstPage` rows (all when 0)
    // and keeps the query's statement for the rest, read by readRows() as
    // rows past those are asked for, or whole before another statement of
    // the session runs.
    int firstPage = 0;
    std::unique_ptr<Statement> unread;  // null once every row is read
    bool readFailed = false;            // the rest could not be read (errors on the connection)
    int keyColumnToIndex = -1;
    ColumnValueIndex::NumberEntries keysRead;
    bool hasUnread() const { return unread != nullptr || restPending; }
    // The first page read by a query of its own (Recordset::readFirstPageBy):
    // `sql` runs only for the rows after it, leaving out the rows the page
    // holds: told apart by their `firstPageKey` value, or by all their
    // values when there is no key (a key that may repeat). Each of the
    // page's rows leaves out one row of the rest.
    QString firstPageSql;
    QString firstPageKey;
    bool restPending = false;
    int restKeyColumn = -1;
    QHash<QString, int> rowsOnFirstPage;
    // The rest's columns are compared with the first page's once they come.
    bool restColumnsToCheck = false;
    bool restColumnsMatch();
    // A row of the rest that the first page already holds.
    bool isOnFirstPage(const std::vector<Value> &values);
    // What tells a row of the first page apart: its key, else all its values.
    QString firstPageIdentity(const std::vector<Value> &values) const;
    // Reads the first page by firstPageSql; false when it failed.
    bool loadFirstPage(Connection &live, QString *problem);
    // Runs `sql` for the rows after the first page; false when it failed.
    bool startRest();
    // The rest is read in a session apart from the rowset's connection
    // (Connection::readsListsApart): nothing of it is held for that
    // connection's writes, and its failures are told there.
    bool restApart = false;
    // Runs `sql` for the rest in the session restApart names; false when it
    // could not (a failure of the session apart leaves readFailed unset).
    bool runRest(Connection &live);
    // Where the session apart cannot be opened or is lost: `sql` runs again
    // in the rowset's own session, leaving out the rows held so far and
    // `notYetHeld`; false when that failed too (reason on the connection).
    bool readOnInOwnSession(const std::vector<RecordsetRow> *notYetHeld);
    // The server session the rest is read in when it is the rowset's own.
    int restSession = 0;
    // The rowset's own session that read the rest ended and the connection
    // has a new one (outside a transaction): its cursor went with the old
    // one, so the rest is read again in the new one, as for a session apart.
    bool ownSessionReplaced() const;
    void tellRestFailure(const Statement &rest);
    // Reads until at least `count` rows are held or none is left; rows read
    // after load() are told to the observers as appended. False when the
    // read failed.
    bool readRows(int count);
    // The rows up to `count` held (read a page ahead, so that a walk from
    // row to row does not read one row at a time).
    void ensureRows(int count)
    {
        if (hasUnread() && count > rowCount())
            readRows(std::max(count, rowCount() + kRowsReadAhead));
    }
    void readToEnd() override;
    bool readPage(int count, bool tell);
    static constexpr int kRowsReadAhead = 1000;
    // The rows still to read wait for any write of the session (a server
    // keeps them in a cursor of its own; see ChunkedRead).
    void holdUnreadRows(Connection &live);
    // Rows by the values of a column; forgotten by rowsMoved() and changed().
    ColumnValueIndex valueIndex;
    // A number column indexed while the rows are read (empty for none).
    QString keysToIndex;

    // Row insertion and removal keep every cursor on its row and tell the
    // observers.
    void insertRow(int index, RecordsetRow row, Recordset *mover);
    RecordsetRow takeRow(int index);
    void changed(int index);
    void resetAll();
    template<typename Call>
    void tellObservers(Call call);

private:
    BookmarkIndex bookmarks;

    void undoWrite(const WrittenRow &written);
    void undoDelete(RecordsetRow row, int formerIndex);
};

template<typename Call>
void RecordsetData::tellObservers(Call call)
{
    for (Recordset *cursor : cursors)
        for (RecordsetObserver *observer : cursor->m_observers)
            call(observer);
}

}  // namespace tiz::db
