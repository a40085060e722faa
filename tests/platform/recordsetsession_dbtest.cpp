/*
 * Tests how a Recordset is tied to the Connection it was opened on and to the Transactions its
 * writes run in. Each test starts from a fresh TestDatabase holding an Item table with rows A-1
 * and B-2. Rowsets are opened through openItems, which sets Item and ItemKey as the update target,
 * and results are checked by reading ItemCode back through codes() on the fixture's own
 * connection. With Optimistic locking, update() and deleteCurrent() write each change at once;
 * with BatchOptimistic they queue until updateBatch(), and send() hides that difference. The cases
 * cover a connection that is destroyed, closed, reopened, replaced or moved, nested transactions
 * that commit or roll back, and a connection dropped inside an open transaction.
 */
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// A rowset against the life of its connection's session and of the
// transactions its writes run in.
class RecordsetSessionTest : public ::testing::Test
{
protected:
    // The key column's type comes from the dialect, so ItemKey is an engine-generated key on
    // either engine. The two inserted rows therefore get ascending keys in the order A-1, B-2, and
    // every query here sorts on that key.
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Item (ItemKey %1, ItemCode varchar(20), Price double precision)")
                .arg(connection().dialect().autoKeyType())));
        // Each code is bound as a parameter while the price is fixed at 1.5, so both rows differ
        // only in code and key.
        for (const char *code : {"A-1", "B-2"})
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Item (ItemCode, Price) VALUES (?, 1.5)"),
                                             {Value(code)}));
    }

    // This is static and takes the connection explicitly, so tests can open a rowset on a second
    // connection from openAnother(). The update target is set only after a successful open, and
    // without it the rowset has no table or key to write to. The default lock is BatchOptimistic,
    // so update() only queues changes.
    static bool openItems(Connection &on, Recordset &items, LockType lock = LockType::BatchOptimistic)
    {
        if (!items.open(on, QStringLiteral("SELECT * FROM Item ORDER BY ItemKey"), {}, lock))
            return false;
        items.setUpdateTarget(QStringLiteral("Item"), QStringLiteral("ItemKey"));
        return true;
    }
    // Reads through the fixture's connection, not the rowset's, so it shows only what that session
    // can see: rows committed by other sessions, plus its own writes inside its open transaction.
    // EXPECT is used because gtest's ASSERT macros only work in functions returning void.
    QStringList codes()
    {
        QStringList result;
        Statement query = connection().prepare(QStringLiteral("SELECT ItemCode FROM Item ORDER BY ItemKey"));
        EXPECT_TRUE(query.exec());
        while (query.next())
            result << query.value(0).toText();
        return result;
    }
    Connection &connection() { return database.connection(); }
    test::TestDatabase database;
};

// Every way a rowset reaches the database fails, with a message, and
// nothing is written.
void expectEveryDatabaseUseFails(Recordset &items)
{
    // The check only looks for this fragment inside the error description, so the rest of the
    // wording may change freely.
    const QString message = QStringLiteral("closed or replaced");
    EXPECT_EQ(items.connection(), nullptr);
    // Every step below needs the database, so each must fail, and each must leave the message as
    // the first error.
    EXPECT_FALSE(items.requery());
    ASSERT_FALSE(items.errors().isEmpty());
    EXPECT_TRUE(items.errors().first().description.contains(message));
    items.moveFirst();
    // The edit is accepted, so the rowset is still editable. Only sending it must fail.
    EXPECT_TRUE(items.setValue(QStringLiteral("ItemCode"), Value("changed")));  // in memory only
    EXPECT_FALSE(items.update());
    EXPECT_TRUE(items.errors().first().description.contains(message));
    // Drops the refused in-memory edit so that deleteCurrent is tested on its own.
    items.cancelUpdate();
    EXPECT_FALSE(items.deleteCurrent());
    EXPECT_TRUE(items.errors().first().description.contains(message));
}

// Each ending leaves the rowset without a usable session. Reopening the same Connection object
// counts as a new session, so the rowset stays cut off even though the object is alive and open.
TEST_F(RecordsetSessionTest, RowsetOfADestroyedClosedOrReopenedConnectionFails)
{
    const struct
    {
        const char *what;
        std::function<void(std::unique_ptr<Connection> &)> end;
    } endings[] = {
        {"destroyed", [](std::unique_ptr<Connection> &c) { c.reset(); }},
        {"closed", [](std::unique_ptr<Connection> &c) { c->close(); }},
        {"opened again", [this](std::unique_ptr<Connection> &c) { ASSERT_TRUE(c->open(database.parameters())); }},
        {"replaced", [this](std::unique_ptr<Connection> &c) { c = database.openAnother(); }},
    };
    for (const auto &ending : endings) {
        SCOPED_TRACE(ending.what);
        // A fresh connection is opened on each pass because the destroyed, closed and replaced
        // endings leave the previous one unusable or different.
        std::unique_ptr<Connection> other = database.openAnother();
        ASSERT_TRUE(other);
        Recordset items;
        ASSERT_TRUE(openItems(*other, items, LockType::Optimistic));
        ending.end(other);
        expectEveryDatabaseUseFails(items);
        EXPECT_EQ(items.recordCount(), 2);  // the rows read stay readable
    }
    // Read on the fixture connection, this shows that none of the four endings let a change
    // through.
    EXPECT_EQ(codes(), QStringList({"A-1", "B-2"}));
}

// Moving a Connection carries its rowsets with it. Both the rowset's connection() pointer and its
// writes follow the new object.
TEST_F(RecordsetSessionTest, MovedConnectionKeepsItsRowsets)
{
    // The temporary unique_ptr, holding a moved-from Connection, is destroyed at the end of this
    // statement, before the rowset is opened.
    Connection first = std::move(*database.openAnother());
    Recordset items;
    ASSERT_TRUE(openItems(first, items, LockType::Optimistic));
    Connection moved = std::move(first);
    EXPECT_EQ(items.connection(), &moved);
    items.setValue(QStringLiteral("ItemCode"), Value("moved"));
    // Under Optimistic locking, update() writes at once through the moved-to connection.
    EXPECT_TRUE(items.update()) << items.errors().value(0).description.toStdString();
    EXPECT_TRUE(items.requery());
    // "moved" comes from a separate session and is visible here, so the write was committed
    // without any explicit transaction.
    EXPECT_EQ(codes(), QStringList({"moved", "B-2"}));
}

// Changes in every kind the rowset sends: a new row, a changed one and a
// deleted one.
void changeEveryKind(Recordset &items)
{
    // Afterwards, row 0 is A-1 changed, B-2 is deleted and drops out of the count, and the added
    // row takes index 1.
    items.moveFirst();
    ASSERT_TRUE(items.setValue(QStringLiteral("ItemCode"), Value("A-1 changed")));
    ASSERT_TRUE(items.update());
    items.moveNext();
    ASSERT_TRUE(items.deleteCurrent());
    ASSERT_TRUE(items.addNew());
    ASSERT_TRUE(items.setValue(QStringLiteral("ItemCode"), Value("new")));
    ASSERT_TRUE(items.update());
}

// Under Optimistic locking, update() and deleteCurrent() have already written everything, so there
// is nothing left to send. Under BatchOptimistic the queue goes out in one updateBatch().
bool send(Recordset &items)
{
    return items.lockType() == LockType::Optimistic || items.updateBatch();
}

// The inner commit only ends the inner level. The outer Transaction is destroyed without a commit,
// which rolls back every write. The rowset must then treat those rows as unsent again under either
// lock type.
TEST_F(RecordsetSessionTest, RowsSavedInARolledBackTransactionArePendingAgain)
{
    for (const LockType lock : {LockType::Optimistic, LockType::BatchOptimistic}) {
        SCOPED_TRACE(lock == LockType::Optimistic ? "optimistic" : "batch-optimistic");
        // The table is reset on each pass so that the Optimistic pass leaves nothing behind for
        // the batch pass.
        ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Item")));
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Item (ItemCode) VALUES ('A-1'), ('B-2')")));
        Recordset items;
        ASSERT_TRUE(openItems(connection(), items, lock));
        {
            Transaction outer(connection());
            {
                Transaction inner(connection());
                changeEveryKind(items);
                ASSERT_TRUE(send(items)) << items.errors().value(0).description.toStdString();
                EXPECT_TRUE(inner.commit());
            }
            // Shown as written meanwhile: the new row has its key for later statements.
            EXPECT_FALSE(items.hasPendingChanges());
            EXPECT_GT(items.valueAt(1, 0).toInteger(), 0);
        }  // rolled back
        EXPECT_EQ(codes(), QStringList({"A-1", "B-2"}));
        EXPECT_TRUE(items.hasPendingChanges());
        ASSERT_EQ(items.recordCount(), 2);
        EXPECT_TRUE(items.isModifiedRow(0));
        EXPECT_TRUE(items.isNewRow(1));
        EXPECT_TRUE(items.valueAt(1, 0).isEmptyOrNull());  // the key it took is given back
        EXPECT_EQ(items.valueAt(1, 1), Value("new"));

        // Sent again without a transaction: everything arrives once.
        ASSERT_TRUE(items.updateBatch()) << items.errors().value(0).description.toStdString();
        EXPECT_FALSE(items.hasPendingChanges());
        EXPECT_EQ(codes(), QStringList({"A-1 changed", "new"}));
        // The key the rowset took on this second send matches the stored one, so the new row was
        // inserted exactly once.
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT ItemKey FROM Item WHERE ItemCode = 'new'")),
                  items.valueAt(1, 0));
    }
}

// The default BatchOptimistic lock keeps changes queued. Row 0's "outer" value is sent at the
// outer level. The inner level then changes row 0 again and adds a row at index 2 (B-2 is still at
// index 1), and it is destroyed without a commit.
TEST_F(RecordsetSessionTest, InnerRollbackReturnsOnlyItsOwnWrites)
{
    Recordset items;
    ASSERT_TRUE(openItems(connection(), items));
    {
        Transaction outer(connection());
        items.setValue(QStringLiteral("ItemCode"), Value("outer"));
        ASSERT_TRUE(items.updateBatch());
        {
            Transaction inner(connection());
            items.setValue(QStringLiteral("ItemCode"), Value("inner"));
            ASSERT_TRUE(items.addNew());
            items.setValue(QStringLiteral("ItemCode"), Value("inner new"));
            ASSERT_TRUE(items.updateBatch());
        }  // the inner level is rolled back
        // Only the inner writes come back as pending. The "outer" value still counts as written,
        // which is why the outer commit keeps it.
        EXPECT_TRUE(items.hasPendingChanges());
        EXPECT_TRUE(items.isModifiedRow(0));
        EXPECT_TRUE(items.isNewRow(2));
        ASSERT_TRUE(outer.commit());
    }
    EXPECT_EQ(codes(), QStringList({"outer", "B-2"}));
    // What the inner level wrote is still to be sent, checked against "outer".
    ASSERT_TRUE(items.updateBatch()) << items.errors().value(0).description.toStdString();
    EXPECT_EQ(codes(), QStringList({"inner", "B-2", "inner new"}));
}

// The changes are treated as saved only once the outermost Transaction commits. After that, the
// new row's generated key stays in the rowset, so a later update finds the row by it.
TEST_F(RecordsetSessionTest, RowsCountAsSavedWhenTheOutermostTransactionCommits)
{
    for (const LockType lock : {LockType::Optimistic, LockType::BatchOptimistic}) {
        SCOPED_TRACE(lock == LockType::Optimistic ? "optimistic" : "batch-optimistic");
        ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Item")));
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Item (ItemCode) VALUES ('A-1'), ('B-2')")));
        Recordset items;
        ASSERT_TRUE(openItems(connection(), items, lock));
        {
            Transaction outer(connection());
            changeEveryKind(items);
            ASSERT_TRUE(send(items));
            ASSERT_TRUE(outer.commit());
        }
        EXPECT_FALSE(items.hasPendingChanges());
        EXPECT_EQ(codes(), QStringList({"A-1 changed", "new"}));
        // A later change of the new row finds it by the key it took.
        items.moveLast();
        items.setValue(QStringLiteral("Price"), Value(4.0));
        ASSERT_TRUE(items.update());
        ASSERT_TRUE(send(items)) << items.errors().value(0).description.toStdString();
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Price FROM Item WHERE ItemCode = 'new'")).toDouble(), 4.0);
    }
}

// beginTransaction is called directly, without a Transaction guard. Destroying the connection with
// the batch written but never committed discards the write, and the rowset marks the change as
// pending again.
TEST_F(RecordsetSessionTest, ClosingTheConnectionInsideATransactionLeavesRowsPending)
{
    std::unique_ptr<Connection> other = database.openAnother();
    Recordset items;
    ASSERT_TRUE(openItems(*other, items));
    other->beginTransaction();
    items.setValue(QStringLiteral("ItemCode"), Value("lost"));
    ASSERT_TRUE(items.updateBatch());
    other.reset();
    EXPECT_TRUE(items.hasPendingChanges());
    // The fixture connection still sees the original codes, so the uncommitted "lost" never
    // arrived.
    EXPECT_EQ(codes(), QStringList({"A-1", "B-2"}));
}

}  // namespace
