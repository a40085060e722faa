// A batch write whose COMMIT is refused: a foreign key checked only at
// commit fails there, on either engine. The caller hears of it, the rows
// stay pending as they were and the database holds none of them.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tiz;
using namespace tiz::db;

namespace recordsetcommit_test {

class RecordsetCommitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        if (connection().engine() == Engine::Sqlite)
            run(QStringLiteral("PRAGMA foreign_keys = ON"));
        run(QStringLiteral("CREATE TABLE Shelf (ShelfKey integer PRIMARY KEY)"));
        run(QStringLiteral("CREATE TABLE Box (BoxKey %1, ShelfKey integer REFERENCES Shelf (ShelfKey) "
                           "DEFERRABLE INITIALLY DEFERRED, Label varchar(20))")
                .arg(connection().dialect().autoKeyType()));
        run(QStringLiteral("INSERT INTO Shelf (ShelfKey) VALUES (1)"));
        run(QStringLiteral("INSERT INTO Box (ShelfKey, Label) VALUES (1, 'kept'), (1, 'gone')"));
        ASSERT_TRUE(boxes.open(connection(), QStringLiteral("SELECT BoxKey, ShelfKey, Label FROM Box ORDER BY BoxKey"),
                               {}, LockType::BatchOptimistic));
        boxes.setUpdateTarget(QStringLiteral("Box"), QStringLiteral("BoxKey"));
    }
    void run(const QString &sql)
    {
        ASSERT_TRUE(connection().execute(sql)) << sql.toStdString() << ": " << test::errorsOf(connection()).toStdString();
    }
    // One change of each kind; the new row names a shelf that is not there,
    // which the database finds only when the transaction commits.
    void changeEveryKindOfRow()
    {
        ASSERT_TRUE(boxes.setCurrentRow(0));
        ASSERT_TRUE(boxes.setValue(QStringLiteral("Label"), Value("changed")));
        ASSERT_TRUE(boxes.setCurrentRow(1));
        ASSERT_TRUE(boxes.deleteCurrent());
        ASSERT_TRUE(boxes.addNew());
        ASSERT_TRUE(boxes.setValue(QStringLiteral("ShelfKey"), Value(99)));
        ASSERT_TRUE(boxes.setValue(QStringLiteral("Label"), Value("new")));
        ASSERT_TRUE(boxes.update());
    }
    // The stored rows as another session reads them.
    QStringList storedLabels()
    {
        const std::unique_ptr<Connection> other = database.openAnother();
        Recordset rows;
        EXPECT_TRUE(rows.open(*other, QStringLiteral("SELECT Label FROM Box ORDER BY BoxKey")));
        QStringList labels;
        for (int r = 0; r < rows.recordCount(); ++r)
            labels << rows.valueAt(r, 0).toText();
        return labels;
    }
    // The rowset still holds every change, unsent.
    void expectPendingAsBefore()
    {
        EXPECT_TRUE(boxes.hasPendingChanges());
        ASSERT_EQ(boxes.recordCount(), 2);
        EXPECT_TRUE(boxes.isModifiedRow(0));
        EXPECT_EQ(boxes.valueAt(0, 2).toText(), QStringLiteral("changed"));
        ASSERT_TRUE(boxes.setCurrentRow(0));
        EXPECT_EQ(boxes.originalValue(2).toText(), QStringLiteral("kept"));
        EXPECT_TRUE(boxes.isNewRow(1));
        EXPECT_TRUE(boxes.valueAt(1, 0).isEmptyOrNull()) << "a key from a write that was not kept";
        EXPECT_EQ(boxes.valueAt(1, 2).toText(), QStringLiteral("new"));
        EXPECT_EQ(storedLabels(), (QStringList{QStringLiteral("kept"), QStringLiteral("gone")}));
    }
    // Once the shelf is there, the same changes go through whole.
    void expectTheRetrySavesEverything()
    {
        run(QStringLiteral("INSERT INTO Shelf (ShelfKey) VALUES (99)"));
        ASSERT_TRUE(boxes.updateBatch()) << test::errorsOf(connection()).toStdString();
        EXPECT_FALSE(boxes.hasPendingChanges());
        EXPECT_FALSE(boxes.isNewRow(1));
        EXPECT_FALSE(boxes.valueAt(1, 0).isEmptyOrNull());
        EXPECT_EQ(storedLabels(), (QStringList{QStringLiteral("changed"), QStringLiteral("new")}));
    }
    Connection &connection() { return database.connection(); }

    test::TestDatabase database;
    Recordset boxes;
};

TEST_F(RecordsetCommitTest, ARefusedCommitOfTheBatchIsAFailureAndLeavesTheRowsPending)
{
    changeEveryKindOfRow();
    EXPECT_FALSE(boxes.updateBatch());
    EXPECT_FALSE(connection().errors().isEmpty());
    EXPECT_EQ(connection().transactionDepth(), 0);
    expectPendingAsBefore();
    expectTheRetrySavesEverything();
}

TEST_F(RecordsetCommitTest, ARefusedCommitOfTheCallersTransactionMakesTheWrittenRowsPendingAgain)
{
    changeEveryKindOfRow();
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(boxes.updateBatch()) << test::errorsOf(connection()).toStdString();
    EXPECT_FALSE(connection().commitTransaction());
    EXPECT_FALSE(connection().errors().isEmpty());
    EXPECT_EQ(connection().transactionDepth(), 0);
    expectPendingAsBefore();
    expectTheRetrySavesEverything();
}

}  // namespace recordsetcommit_test
