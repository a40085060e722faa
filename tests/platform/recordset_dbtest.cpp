/*
 * Runs Recordset against a live database table from TestDatabase: open and move through rows, read
 * and write fields by name or by place, write single rows or whole batches, and find rows or
 * return to them by bookmark. Each test starts from the same three-row Item table that the fixture
 * builds in SetUp. Tests then check both the Recordset's own rows and what the table holds, which
 * they read through the connection's scalar(). The lock type given at open decides the path:
 * ReadOnly refuses edits, Optimistic sends a row when update() is called, and BatchOptimistic
 * holds changes until updateBatch() or cancelBatch().
 */
#include "platform/db/connection.h"
#include "platform/db/statements/dataerror.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// Gives each test a fresh Item table holding A-1, B-2 and C-3. It also gives helpers to open that
// table for writing and to read the first error or the row count straight from the database.
class RecordsetTest : public ::testing::Test
{
protected:
    // Builds the table in the column types each engine accepts. On the non-Postgres engine,
    // ItemCode takes a NOCASE collation, so its comparisons ignore case there. Active is NOT NULL
    // with a default of 0, and tests rely on this to make a write fail or to read back a default.
    void SetUp() override
    {
        // Every test needs a working connection, so a database that is not ready fails the test
        // here before any SQL runs.
        ASSERT_TRUE(database.isReady());
        const bool server = connection().engine() == Engine::Postgres;
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Item (ItemKey %1, ItemCode %2, Price double precision, "
                           "Sold %3, Active integer NOT NULL DEFAULT 0, Photo %4)")
                .arg(connection().dialect().autoKeyType(),
                     server ? QStringLiteral("varchar(20)") : QStringLiteral("VARCHAR(20) COLLATE NOCASE"),
                     server ? QStringLiteral("date") : QStringLiteral("DATE"),
                     server ? QStringLiteral("bytea") : QStringLiteral("BLOB"))));
        // Inserts the rows in key order, so later tests can name them by key: ItemKey 1 is A-1, 2
        // is B-2 and 3 is C-3.
        for (const char *code : {"A-1", "B-2", "C-3"})
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Item (ItemCode, Price) VALUES (?, 1.5)"),
                                             {Value(code)}));
    }

    // Sorting by ItemKey makes row places predictable: row 0, or position 1, is always A-1.
    bool openItems(Recordset &items, LockType lock = LockType::BatchOptimistic)
    {
        if (!items.open(connection(), QStringLiteral("SELECT * FROM Item ORDER BY ItemKey"), {}, lock))
            return false;
        // Names the table and key column that writes go to. Without this the rowset from a SELECT
        // * has no target to update.
        items.setUpdateTarget(QStringLiteral("Item"), QStringLiteral("ItemKey"));
        return true;
    }
    // QList::value(0) gives a default error when the list is empty, so this gives an empty text
    // instead of failing. It is used as a message after an assertion.
    QString firstError() { return connection().errors().value(0).description; }
    // Counts rows in the table itself, not in the Recordset, so it shows what was really written.
    std::int64_t count() { return connection().scalar(QStringLiteral("SELECT count(*) FROM Item")).toInteger(); }
    Connection &connection() { return database.connection(); }
    test::TestDatabase database;
};

// Field names match without regard to case. absolutePosition starts at 1, while value(1) indexes
// columns from 0, so column 1 is ItemCode.
TEST_F(RecordsetTest, NavigatesAndReadsFieldsByNameWithoutRegardToCase)
{
    Recordset items;
    ASSERT_TRUE(openItems(items, LockType::ReadOnly));
    EXPECT_EQ(items.recordCount(), 3);
    EXPECT_FALSE(items.isBOF());
    EXPECT_EQ(items.value(QStringLiteral("itemcode")).toText(), QStringLiteral("A-1"));
    // The defined size comes from the varchar(20) declared in SetUp.
    EXPECT_EQ(items.field(QStringLiteral("ITEMCODE")).definedSize(), 20);
    EXPECT_EQ(items.absolutePosition(), 1);
    items.moveLast();
    EXPECT_EQ(items.value(1).toText(), QStringLiteral("C-3"));
    EXPECT_FALSE(items.moveNext());
    EXPECT_TRUE(items.isEOF());
    // Past the last row there is no current row, so a read gives an empty value and does not fail.
    EXPECT_TRUE(items.value(1).isEmpty());  // no current row
    items.moveFirst();
    EXPECT_FALSE(items.movePrevious());
    EXPECT_TRUE(items.isBOF());
    // A ReadOnly open refuses edits by returning false.
    EXPECT_FALSE(items.setValue(1, Value("x")));  // read-only
}

TEST_F(RecordsetTest, ALabelTwoColumnsShareNamesTheFirstHoweverItIsSpelled)
{
    Recordset items;
    ASSERT_TRUE(items.open(connection(),
                           QStringLiteral("SELECT ItemCode AS Code, Price AS CODE, Price AS Cost FROM Item "
                                          "ORDER BY ItemKey"),
                           {}, LockType::ReadOnly));
    // The labels Code and CODE differ only in case. A lookup by any spelling finds the first of
    // them, column 0, and never the second.
    for (const QString &name : {QStringLiteral("Code"), QStringLiteral("CODE"), QStringLiteral("code")})
        EXPECT_EQ(items.fieldIndex(name), 0) << name.toStdString();
    EXPECT_EQ(items.fieldIndex(QStringLiteral("Cost")), 2);
    EXPECT_EQ(items.fieldIndex(QStringLiteral("COST")), 2);
    // Price appears only as a column behind its labels, not as a label of its own, so it is not
    // found.
    EXPECT_EQ(items.fieldIndex(QStringLiteral("Price")), -1);
    // Opened again on other columns: the labels are those of the new read.
    ASSERT_TRUE(items.open(connection(),
                           QStringLiteral("SELECT Price, ItemCode AS Cost FROM Item ORDER BY ItemKey"), {},
                           LockType::ReadOnly));
    // The old label Code is gone after the second open. Cost now names column 1, ItemCode, so it
    // reads A-1.
    EXPECT_EQ(items.fieldIndex(QStringLiteral("Code")), -1);
    EXPECT_EQ(items.fieldIndex(QStringLiteral("Cost")), 1);
    EXPECT_EQ(items.fieldIndex(QStringLiteral("price")), 0);
    EXPECT_EQ(items.value(QStringLiteral("Cost")).toText(), QStringLiteral("A-1"));
}

TEST_F(RecordsetTest, ValuesInPlaceFollowTheRowsAndAreEmptyOffThem)
{
    Recordset items;
    ASSERT_TRUE(openItems(items));
    // valueRefAt takes (row, column) from 0 with no move. Row 2, column 1 is C-3, and column 3 is
    // Sold, which SetUp never filled, so it is null.
    EXPECT_EQ(items.valueRefAt(2, 1).toText(), QStringLiteral("C-3"));
    EXPECT_EQ(items.valueRefAt(0, 2).toDouble(), 1.5);
    EXPECT_TRUE(items.valueRefAt(0, 3).isNull());
    // An edit shows in the value read in place, as valueAt() gives it.
    ASSERT_TRUE(items.setValueAt(1, 1, Value("B-9")));
    EXPECT_EQ(items.valueRefAt(1, 1).toText(), QStringLiteral("B-9"));
    EXPECT_EQ(items.valueAt(1, 1).toText(), QStringLiteral("B-9"));
    // Off the rows or columns the value is empty and not null, and a Recordset that was never
    // opened gives the same.
    for (const auto &[row, column] : std::initializer_list<std::pair<int, int>>{
             {-1, 0}, {3, 0}, {0, -1}, {0, items.fieldCount()}})
        EXPECT_TRUE(items.valueRefAt(row, column).isEmpty()) << row << "," << column;
    Recordset closed;
    EXPECT_TRUE(closed.valueRefAt(0, 0).isEmpty());
}

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds)
{
    Recordset none;
    ASSERT_TRUE(none.open(connection(), QStringLiteral("SELECT * FROM Item WHERE ItemKey < 0")));
    EXPECT_TRUE(none.isBOF());
    EXPECT_TRUE(none.isEOF());
    // With no rows, the field list still comes from the query's columns: all six of Item.
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_EQ(none.fieldCount(), 6);
}

// With Optimistic, update() writes the row at once. The value the database made for the key, and
// the default 0 for Active, are both read back into the row.
TEST_F(RecordsetTest, AddNewUpdateReturnsTheGeneratedKeyAndDefaults)
{
    Recordset items;
    ASSERT_TRUE(openItems(items, LockType::Optimistic));
    ASSERT_TRUE(items.addNew());
    items[QStringLiteral("ItemCode")] = Value("D-4");
    ASSERT_TRUE(items.update()) << firstError().toStdString();
    EXPECT_GT(items.value(QStringLiteral("ItemKey")).toInteger(), 3);
    EXPECT_EQ(items.value(QStringLiteral("Active")).toInteger(), 0);
    EXPECT_EQ(count(), 4);
}

// One batch holds three changes: an edit of A-1, the deletion of B-2 and a new row. The count
// stays at 3 because 3 - 1 + 1 = 3, and the query for key 2 shows the deletion reached the table.
TEST_F(RecordsetTest, BatchWritesInsertsChangesAndDeletesTogether)
{
    Recordset items;
    ASSERT_TRUE(openItems(items));
    items.setValue(QStringLiteral("ItemCode"), Value("A-1 changed"));
    items.moveNext();
    ASSERT_TRUE(items.deleteCurrent());
    items.addNew();
    items.setValue(QStringLiteral("ItemCode"), Value("new"));
    items.setValue(QStringLiteral("Sold"), Value(QDate(2023, 12, 31)));
    ASSERT_TRUE(items.updateBatch()) << firstError().toStdString();
    EXPECT_FALSE(items.hasPendingChanges());
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT ItemCode FROM Item WHERE ItemKey = 1")).toText(),
              QStringLiteral("A-1 changed"));
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ItemKey = 2")).toInteger(), 0);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Sold FROM Item WHERE ItemCode = 'new'")).toDateTime().date(),
              QDate(2023, 12, 31));
}

// The unique index makes the new row's C-3 fail on insert. The edit and the deletion sent in the
// same batch are undone too, so the table still has 3 rows and A-1 keeps price 1.5.
TEST_F(RecordsetTest, BatchIsRolledBackWholeWhenOneStatementFails)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("CREATE UNIQUE INDEX ItemCodeUnique ON Item (ItemCode)")));
    Recordset items;
    ASSERT_TRUE(openItems(items));
    items.setValue(QStringLiteral("Price"), Value(9.0));
    items.moveNext();
    ASSERT_TRUE(items.deleteCurrent());
    items.addNew();
    items.setValue(QStringLiteral("ItemCode"), Value("C-3"));  // already used
    EXPECT_FALSE(items.updateBatch());
    EXPECT_FALSE(connection().errors().isEmpty());
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Price FROM Item WHERE ItemKey = 1")).toDouble(), 1.5);
    // Pending changes survive the failure. Changing the new row's code to E-5 lets the same batch
    // succeed, and the table ends at 3 - 1 + 1 = 3 rows.
    EXPECT_TRUE(items.hasPendingChanges());  // nothing lost: fix and send again
    items.setValue(QStringLiteral("ItemCode"), Value("E-5"));
    EXPECT_TRUE(items.updateBatch()) << firstError().toStdString();
    EXPECT_EQ(count(), 3);
}

// A trigger drops any insert whose code is 'skip' with no error: Postgres does it by returning
// NULL, the other engine by RAISE(IGNORE).
TEST_F(RecordsetTest, NewRowTheDatabaseDidNotStoreIsReportedAndKept)
{
    if (connection().engine() == Engine::Postgres)
        ASSERT_TRUE(connection().execute(QStringLiteral(
            "CREATE FUNCTION SkipItem() RETURNS trigger AS $$ BEGIN "
            "IF NEW.ItemCode = 'skip' THEN RETURN NULL; END IF; RETURN NEW; END $$ LANGUAGE plpgsql; "
            "CREATE TRIGGER ItemSkip BEFORE INSERT ON Item FOR EACH ROW EXECUTE FUNCTION SkipItem()")));
    else
        ASSERT_TRUE(connection().execute(QStringLiteral(
            "CREATE TRIGGER ItemSkip BEFORE INSERT ON Item WHEN NEW.ItemCode = 'skip' "
            "BEGIN SELECT RAISE(IGNORE); END")));
    // Both write paths must see that the row was not stored. Each reports an error yet keeps the
    // new row as the fourth row (index 3), while the table stays at 3 rows.
    for (const LockType lock : {LockType::Optimistic, LockType::BatchOptimistic}) {
        Recordset items;
        ASSERT_TRUE(openItems(items, lock));
        ASSERT_TRUE(items.addNew());
        ASSERT_TRUE(items.setValue(QStringLiteral("ItemCode"), Value("skip")));
        EXPECT_FALSE(lock == LockType::Optimistic ? items.update() : items.updateBatch());
        EXPECT_FALSE(firstError().isEmpty());
        EXPECT_EQ(items.recordCount(), 4);
        EXPECT_EQ(items.valueAt(3, 1).toText(), QStringLiteral("skip"));
        EXPECT_EQ(count(), 3);
    }
}

// The other connection changes row 1 after this Recordset read it. The write then fails with
// WriteConflictError and leaves the other connection's value in place.
TEST_F(RecordsetTest, RowChangedByAnotherConnectionIsReportedNotOverwritten)
{
    Recordset items;
    ASSERT_TRUE(openItems(items, LockType::Optimistic));
    auto other = database.openAnother();
    ASSERT_TRUE(other->execute(QStringLiteral("UPDATE Item SET ItemCode = 'theirs' WHERE ItemKey = 1")));
    items.setValue(QStringLiteral("ItemCode"), Value("mine"));
    EXPECT_FALSE(items.update());
    ASSERT_FALSE(connection().errors().isEmpty());
    EXPECT_EQ(connection().errors().first().number, Recordset::WriteConflictError);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT ItemCode FROM Item WHERE ItemKey = 1")).toText(),
              QStringLiteral("theirs"));
    // cancelUpdate brings back the value first read, A-1, and not the other connection's value.
    items.cancelUpdate();
    EXPECT_EQ(items.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("A-1"));
}

// requery reads the rows again and picks up O'Neil, which was added after the open. The doubled
// quote escapes a quote in the criteria, and this match ignores case.
TEST_F(RecordsetTest, FindAndBookmarkAfterRequery)
{
    Recordset items;
    ASSERT_TRUE(openItems(items));
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Item (ItemCode) VALUES ('O''Neil')")));
    ASSERT_TRUE(items.requery());
    EXPECT_EQ(items.recordCount(), 4);
    ASSERT_TRUE(items.find(QStringLiteral("ItemCode = 'o''neil'")));
    const Bookmark mark = items.bookmark();
    items.moveFirst();
    // The search runs forward from the first row, where '*' in LIKE matches any ending, so it
    // stops at B-2.
    ASSERT_TRUE(items.find(QStringLiteral("ItemCode LIKE 'b*'")));
    EXPECT_EQ(items.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("B-2"));
    ASSERT_TRUE(items.setBookmark(mark));
    EXPECT_EQ(items.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("O'Neil"));
    // A failed forward search leaves the Recordset at EOF.
    EXPECT_FALSE(items.find(QStringLiteral("ItemKey = 99")));
    EXPECT_TRUE(items.isEOF());
    // The arguments are criteria, rows to skip, direction and start. Searching backward from the
    // bookmark at row 4, ItemKey >= 2 is already true there, so it stays at position 4.
    EXPECT_TRUE(items.find(QStringLiteral("ItemKey >= 2"), 0, SearchDirection::Backward, mark));
    EXPECT_EQ(items.absolutePosition(), 4);
    EXPECT_FALSE(items.find(QStringLiteral("nonsense")));
}

// The bookmark holds a place and not a key. After A-1 is deleted and the rows are read again,
// position 2 holds C-3, and position 3 no longer exists.
TEST_F(RecordsetTest, BookmarkKeptBeforeRequeryReturnsToTheSamePlace)
{
    Recordset items;
    ASSERT_TRUE(openItems(items));
    items.moveNext();
    const Bookmark second = items.bookmark();
    ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Item WHERE ItemKey = 1")));
    ASSERT_TRUE(items.requery());
    ASSERT_TRUE(items.setBookmark(second));
    EXPECT_EQ(items.absolutePosition(), 2);
    EXPECT_EQ(items.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("C-3"));
    EXPECT_FALSE(items.setBookmark(3));  // no third row any more
}

// After a delete, moveNext goes to the row that followed, so this loop visits all three rows
// before EOF.
TEST_F(RecordsetTest, DeleteThenMoveNextVisitsEveryRow)
{
    Recordset items;
    ASSERT_TRUE(openItems(items));
    int deleted = 0;
    while (!items.isEOF()) {
        ASSERT_TRUE(items.deleteCurrent());
        ++deleted;
        items.moveNext();
    }
    EXPECT_EQ(deleted, 3);
    ASSERT_TRUE(items.updateBatch()) << firstError().toStdString();
    EXPECT_EQ(count(), 0);
}

// The clone shares the rows, so an edit made through items shows in copy. In batch mode update()
// only keeps the edit for the batch.
TEST_F(RecordsetTest, CloneSharesRowsAndCancelBatchRestoresThem)
{
    Recordset items;
    ASSERT_TRUE(openItems(items));
    Recordset copy = items.clone();
    items.moveLast();
    items.setValue(QStringLiteral("ItemCode"), Value("changed"));
    items.update();
    copy.moveLast();
    EXPECT_EQ(copy.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("changed"));
    // Inserting at row 0 shifts C-3 to position 4, and copy moves along with it.
    items.insertNew(0);
    EXPECT_EQ(copy.absolutePosition(), 4);  // still on its row
    // cancelBatch drops both the held edit and the inserted row.
    items.cancelBatch();
    EXPECT_EQ(items.recordCount(), 3);
    copy.moveLast();
    EXPECT_EQ(copy.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("C-3"));
}

// The 70000-byte pattern is written to the current row, A-1, in two pieces.
TEST_F(RecordsetTest, BinaryDataInChunks)
{
    Recordset items;
    ASSERT_TRUE(openItems(items, LockType::Optimistic));
    QByteArray picture(70000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7);
    Field photo = items.field(QStringLiteral("Photo"));
    ASSERT_TRUE(photo.appendChunk(picture.left(1000)));
    ASSERT_TRUE(photo.appendChunk(picture.mid(1000)));
    ASSERT_TRUE(items.update()) << firstError().toStdString();
    ASSERT_TRUE(items.requery());
    Field again = items.field(QStringLiteral("Photo"));
    EXPECT_EQ(again.actualSize(), picture.size());
    // Reads continue from where the last read ended: 50000 bytes, then the 20000 that remain.
    const QByteArray first = again.getChunk(50000);
    const QByteArray second = again.getChunk(50000);
    EXPECT_EQ(first + second, picture);
    EXPECT_EQ(again.type(), DataType::LongVarBinary);
}

// Setting Active to null opens an edit. Leaving the row tries to write it, and the NOT NULL rule
// makes the write fail.
TEST_F(RecordsetTest, FailedWriteOfTheRowBeingLeftStopsALoopUntilEOF)
{
    Recordset items;
    ASSERT_TRUE(openItems(items, LockType::Optimistic));
    items.setValue(QStringLiteral("Active"), Value::null());  // NOT NULL: the write fails
    int moves = 0;
    bool raised = false;
    try {
        while (!items.isEOF() && moves < 10) {
            items.moveNext();
            ++moves;
        }
    } catch (const DataError &error) {
        raised = true;
        EXPECT_FALSE(error.description().isEmpty());
    }
    EXPECT_TRUE(raised);
    // The exception comes from the first moveNext, before the counter grows. The row and its open
    // edit stay as they were.
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(items.absolutePosition(), 1);  // stayed, the edit still open
    EXPECT_EQ(items.editMode(), EditMode::InProgress);
    // Every move, and find too, tries the same write first, so each of them throws while the edit
    // is open.
    for (auto move : {&Recordset::moveFirst, &Recordset::moveLast, &Recordset::movePrevious})
        EXPECT_THROW((items.*move)(), DataError);
    EXPECT_THROW(items.find(QStringLiteral("ItemCode = 'B-2'")), DataError);
    // Dropping the edit frees the Recordset to move again.
    items.cancelUpdate();
    EXPECT_TRUE(items.moveNext());
    EXPECT_EQ(items.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("B-2"));
}

// Where a search starts: from an end in the direction of that end nothing
// is left to examine.
TEST_F(RecordsetTest, FindFromAnEndTowardsItExaminesNoRow)
{
    // Each case starts at one end and searches toward or away from it. Moving past the last or
    // first row puts the Recordset at EOF or BOF.
    struct Case
    {
        const char *name;
        bool fromEnd;  // EOF, else BOF
        SearchDirection direction;
        const char *criteria;
        bool found;
        const char *code;  // current row after the search, or null off the rows
    };
    const Case cases[] = {
        {"forward from EOF", true, SearchDirection::Forward, "ItemCode = 'C-3'", false, nullptr},
        {"backward from BOF", false, SearchDirection::Backward, "ItemCode = 'A-1'", false, nullptr},
        {"forward from BOF", false, SearchDirection::Forward, "ItemCode = 'A-1'", true, "A-1"},
        {"backward from EOF", true, SearchDirection::Backward, "ItemCode = 'C-3'", true, "C-3"},
    };
    Recordset items;
    ASSERT_TRUE(openItems(items));
    // The cases share one Recordset. Each one moves to its end first, so the order of the cases
    // does not matter.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromEnd) {
            items.moveLast();
            items.moveNext();
        } else {
            items.moveFirst();
            items.movePrevious();
        }
        EXPECT_EQ(items.find(QString::fromLatin1(c.criteria), 0, c.direction), c.found);
        if (c.code) {
            EXPECT_EQ(items.value(QStringLiteral("ItemCode")).toText(), QLatin1String(c.code));
        } else {
            // When nothing is found, the Recordset stays at the end it started from: EOF for a
            // forward search, BOF for a backward one.
            EXPECT_EQ(items.isEOF(), c.direction == SearchDirection::Forward);
            EXPECT_EQ(items.isBOF(), c.direction == SearchDirection::Backward);
        }
    }
}

// The batch pass runs first and undoes its delete with cancelBatch, so the optimistic pass again
// starts with three rows.
TEST_F(RecordsetTest, DeletingTheLastRowReachesEOFOnlyWithTheNextMove)
{
    for (const LockType lock : {LockType::BatchOptimistic, LockType::Optimistic}) {
        SCOPED_TRACE(lock == LockType::Optimistic ? "optimistic" : "batch");
        Recordset items;
        ASSERT_TRUE(openItems(items, lock));
        items.moveLast();
        ASSERT_TRUE(items.deleteCurrent()) << firstError().toStdString();
        EXPECT_FALSE(items.isEOF());
        EXPECT_FALSE(items.isBOF());
        // After the last row is deleted, the Recordset sits between rows: not at EOF, not at BOF,
        // and with no known position.
        EXPECT_EQ(items.absolutePosition(), Recordset::PositionUnknown);
        EXPECT_FALSE(items.moveNext());
        EXPECT_TRUE(items.isEOF());
        items.movePrevious();
        // Moving back from EOF skips the deleted C-3 and stops on B-2.
        EXPECT_EQ(items.value(QStringLiteral("ItemCode")).toText(), QStringLiteral("B-2"));
        items.cancelBatch();
    }
}

// A misspelled name throws FieldNotFound, with the name in the text, and does not quietly read an
// empty value.
TEST_F(RecordsetTest, UnknownFieldNameFailsInsteadOfReadingEmpty)
{
    Recordset items;
    ASSERT_TRUE(openItems(items));
    try {
        items.value(QStringLiteral("ItemCod"));
        ADD_FAILURE() << "read a field the rowset does not have";
    } catch (const DataError &error) {
        EXPECT_EQ(error.number(), DataError::FieldNotFound);
        EXPECT_TRUE(error.description().contains(QStringLiteral("ItemCod")));
    }
    EXPECT_THROW(items.field(QStringLiteral("Nope")), DataError);
    EXPECT_THROW(items[QStringLiteral("Nope")], DataError);
    // setValue reports an unknown name by returning false, not by throwing, and the Recordset
    // still reads normally afterwards.
    EXPECT_FALSE(items.setValue(QStringLiteral("Nope"), Value(1)));
    EXPECT_EQ(items.value(QStringLiteral("itemcode")).toText(), QStringLiteral("A-1"));
}

}  // namespace

// Rows of a large rowset read again or closed are freed aside; the rows read
// in their place and other rowsets are untouched.
TEST_F(RecordsetTest, ALargeRowsetReadAgainOrClosedKeepsTheNewRowsWhole)
{
    // A recursive query makes 25000 rows of ten columns, where each value is worked out from i.
    // Row r therefore holds i = r + 1; for example, row 12345 has t1 'text 12346'.
    const QString sql = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000) "
        "SELECT i, 'text ' || i AS t1, 'more ' || i AS t2, i * 2 AS d, i * 3 AS e, 'x' AS f, "
        "i + 0.5 AS g, 'y' || i AS h, i AS j, 'z' AS k FROM n ORDER BY i");
    Recordset rows;
    ASSERT_TRUE(rows.open(connection(), sql));
    Recordset kept;
    ASSERT_TRUE(kept.open(connection(), sql));
    // Each requery replaces the rows that were read before. Checking the first, a middle and the
    // last row on each pass shows the new rows arrive whole.
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(rows.requery());
        ASSERT_EQ(rows.recordCount(), 25000);
        for (int row : { 0, 12345, 24999 }) {
            EXPECT_EQ(rows.valueAt(row, 0).toInteger(), row + 1);
            EXPECT_EQ(rows.valueAt(row, 1).toText(), QStringLiteral("text %1").arg(row + 1));
            EXPECT_EQ(rows.valueAt(row, 7).toText(), QStringLiteral("y%1").arg(row + 1));
        }
    }
    // kept was opened on the same connection. After rows is closed, its 25000 rows are still there
    // and still read correctly.
    rows.close();
    EXPECT_FALSE(rows.isOpen());
    ASSERT_EQ(kept.recordCount(), 25000);
    EXPECT_EQ(kept.valueAt(24999, 2).toText(), QStringLiteral("more 25000"));
}
