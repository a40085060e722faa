// Bookmarks after rows moved: whatever moved the rows (an insert at a
// place, a delete, a saved or cancelled batch, a rollback, a requery),
// setBookmark() finds exactly the row a walk over the rows finds, and no
// row for a bookmark that names none.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace recordsetbookmarks_test {

// Each test starts from five rows A to E whose keys the database numbers, opened in batch mode so
// every insert and delete stays pending until updateBatch() writes it or cancelBatch() drops it.
// seenHighest carries over from one check to the next.
class RecordsetBookmarksTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        // The dialect supplies the column type for a key the database fills in itself, so the
        // INSERTs below give only Code.
        ASSERT_TRUE(connection().execute(QStringLiteral("CREATE TABLE Part (PartKey %1, Code varchar(20))")
                                             .arg(connection().dialect().autoKeyType())));
        for (const char *code : {"A", "B", "C", "D", "E"})
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (Code) VALUES (?)"), {Value(code)}));
        // BatchOptimistic keeps changes in the rowset. That is what lets the moves below save,
        // cancel or roll back a whole batch.
        ASSERT_TRUE(parts.open(connection(), QStringLiteral("SELECT PartKey, Code FROM Part ORDER BY PartKey"), {},
                               LockType::BatchOptimistic));
        // The table and key column named here are where the pending batch is written.
        parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    }

    // The row holding the bookmark, found by walking the rows; -1 for none.
    int walkTo(Bookmark bookmark)
    {
        // The cursor is moved on every row, so the caller's current row is not kept. The first row
        // whose bookmark matches is returned.
        for (int row = 0; row < parts.recordCount(); ++row) {
            EXPECT_TRUE(parts.setCurrentRow(row));
            if (parts.bookmark() == bookmark)
                return row;
        }
        return -1;
    }
    // Every bookmark up to a few past the highest in use, looked up both ways.
    void expectBookmarksAgreeWithAWalk()
    {
        // Probing starts at 1, so bookmark 0 is never looked up.
        Bookmark highest = 0;
        for (int row = 0; row < parts.recordCount(); ++row) {
            EXPECT_TRUE(parts.setCurrentRow(row));
            highest = std::max(highest, parts.bookmark());
        }
        // The highest bookmark ever seen is kept, not just the current one. A bookmark whose row
        // was deleted or cancelled is still probed later: if the last row held 8 and was deleted,
        // the current highest may be 7, yet 8 must still find no row.
        seenHighest = std::max(seenHighest, highest);
        // The three extra values are bookmarks no row has held yet, and each must find nothing.
        for (Bookmark bookmark = 1; bookmark <= seenHighest + 3; ++bookmark) {
            const int walked = walkTo(bookmark);
            // The walk runs first, so the row setBookmark() lands on is not left over from the
            // walk's last move.
            const bool found = parts.setBookmark(bookmark);
            EXPECT_EQ(found, walked >= 0) << "bookmark " << bookmark;
            if (found) {
                // The landing row is checked only on success; after a failed lookup the cursor
                // position is not tested.
                EXPECT_EQ(parts.currentRow(), walked) << "bookmark " << bookmark;
            }
        }
    }
    // The new row goes in at the given place rather than at the end. The && stops at the first
    // step that fails, and the whole call then returns false.
    bool insertAt(int row, const char *code)
    {
        return parts.insertNew(row) && parts.setValue(QStringLiteral("Code"), Value(code)) && parts.update();
    }
    bool deleteAt(int row) { return parts.setCurrentRow(row) && parts.deleteCurrent(); }
    Connection &connection() { return database.connection(); }

    test::TestDatabase database;
    Recordset parts;
    Bookmark seenHighest = 0;
};

TEST_F(RecordsetBookmarksTest, AfterEveryKindOfMoveABookmarkFindsTheRowAWalkFinds)
{
    // The moves run in this order against one rowset, and each starts from the state the previous
    // one left.
    const struct
    {
        const char *move;
        std::function<bool(RecordsetBookmarksTest &)> run;
    } moves[] = {
        {"insert before the first row", [](auto &t) { return t.insertAt(0, "N1"); }},
        {"save the batch", [](auto &t) { return t.parts.updateBatch(); }},
        {"delete a row in the middle", [](auto &t) { return t.deleteAt(3); }},
        {"cancel the batch", [](auto &t) {
             // cancelBatch() gives no result here, so the lambda reports success itself.
             t.parts.cancelBatch();
             return true;
         }},
        {"insert in the middle", [](auto &t) { return t.insertAt(2, "N2"); }},
        {"append", [](auto &t) { return t.insertAt(t.parts.recordCount(), "N3"); }},
        {"delete the first row", [](auto &t) { return t.deleteAt(0); }},
        {"delete the last row", [](auto &t) { return t.deleteAt(t.parts.recordCount() - 1); }},
        {"save the batch again", [](auto &t) { return t.parts.updateBatch(); }},
        {"add a row and cancel it", [](auto &t) {
             // The row started by addNew() is dropped by cancelUpdate() before it ever joins the
             // rows.
             if (!t.parts.addNew() || !t.parts.setValue(QStringLiteral("Code"), Value("X")))
                 return false;
             t.parts.cancelUpdate();
             return true;
         }},
        {"delete a row just inserted", [](auto &t) { return t.insertAt(1, "N4") && t.deleteAt(1); }},
        {"roll back a saved insert and delete", [](auto &t) {
             // The pending insert and delete are written inside a transaction that is then rolled
             // back. The database drops them, and the bookmark check below sees whatever state the
             // rowset keeps after that.
             return t.insertAt(0, "N5") && t.deleteAt(3) && t.connection().beginTransaction()
                    && t.parts.updateBatch() && t.connection().rollbackTransaction();
         }},
        {"cancel the batch again", [](auto &t) {
             t.parts.cancelBatch();
             return true;
         }},
        {"requery", [](auto &t) { return t.parts.requery(); }},
        {"insert after the requery", [](auto &t) { return t.insertAt(1, "N6") && t.insertAt(4, "N7"); }},
        {"delete after the requery", [](auto &t) { return t.deleteAt(2); }},
        {"cancel after the requery", [](auto &t) {
             t.parts.cancelBatch();
             return true;
         }},
    };
    // Bookmarks are first checked on the rows as read, before any move.
    expectBookmarksAgreeWithAWalk();
    for (const auto &move : moves) {
        SCOPED_TRACE(move.move);
        // ASSERT stops at the first move that fails and prints the connection's errors, since
        // later moves build on its result.
        ASSERT_TRUE(move.run(*this)) << test::errorsOf(connection()).toStdString();
        expectBookmarksAgreeWithAWalk();
    }
}

}  // namespace recordsetbookmarks_test
