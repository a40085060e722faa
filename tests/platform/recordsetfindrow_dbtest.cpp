#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// Positioning on a value through the rowset's index of a column: every
// change of the rows or of their values is seen by the next search.
class RecordsetFindRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        ASSERT_TRUE(connection().execute(QStringLiteral("CREATE TABLE Part (PartKey %1, Code varchar(20), Qty integer)")
                                             .arg(connection().dialect().autoKeyType())));
        // Codes and quantities repeat so that the first match from a row counts.
        for (const char *code : {"B", "A", "B", "C", "A"})
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (Code, Qty) VALUES (?, ?)"),
                                             {Value(code), Value(code[0] == 'A' ? 7 : 3)}));
    }

    void openParts(Recordset &parts, bool indexKeys)
    {
        if (indexKeys)
            parts.indexNumbersOf(QStringLiteral("partkey"));
        ASSERT_TRUE(parts.open(connection(), QStringLiteral("SELECT PartKey, Code, Qty FROM Part ORDER BY Code DESC, PartKey"),
                               {}, LockType::BatchOptimistic));
        parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    }
    Connection &connection() { return database.connection(); }
    test::TestDatabase database;
};

// Rows in order: C(4) B(1) B(3) A(2) A(5).
TEST_F(RecordsetFindRowTest, FindsTheFirstMatchFromARowByNumberAndByText)
{
    for (const bool indexKeys : {false, true}) {
        SCOPED_TRACE(indexKeys ? "keys indexed on load" : "index made on first search");
        Recordset parts;
        openParts(parts, indexKeys);
        struct Case { int column; Value value; int from; int row; };
        const Case cases[] = {
            {0, Value(5), 0, 4},  {0, Value(4), 0, 0},  {0, Value(4), 1, -1}, {0, Value(99), 0, -1},
            {0, Value(2.0), 0, 3}, {2, Value(7), 0, 3}, {2, Value(7), 4, 4},   {2, Value(3), 1, 1},
            {1, Value("B"), 0, 1}, {1, Value("B"), 2, 2}, {1, Value("B"), 3, -1},
            {1, Value("b"), 0, -1},  // the text as it stands, not folded
            {1, Value(""), 0, -1},   {2, Value("7"), 0, 3},  // a number read as text
        };
        for (const Case &c : cases) {
            const int found = c.value.isNumber() ? parts.findRowWithNumber(c.column, c.value.toDouble(), c.from)
                                                 : parts.findRowWithText(c.column, c.value.toText(), c.from);
            EXPECT_EQ(found, c.row) << "column " << c.column << " value " << c.value.toText().toStdString()
                                    << " from " << c.from;
        }
        EXPECT_EQ(parts.findRowWithNumber(3, 1), -1);  // no such column
        EXPECT_EQ(parts.findRowWithNumber(0, 4, 5), -1);  // past the rows
    }
}

TEST_F(RecordsetFindRowTest, SearchesSeeEditsInsertsDeletesCancelAndRequery)
{
    Recordset parts;
    openParts(parts, true);
    ASSERT_EQ(parts.findRowWithNumber(0, 3), 2);
    ASSERT_EQ(parts.findRowWithText(1, QStringLiteral("C")), 0);

    // An edit in progress, then kept.
    ASSERT_TRUE(parts.setCurrentRow(4));
    ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value("Z")));
    EXPECT_EQ(parts.findRowWithText(1, QStringLiteral("Z")), 4);
    ASSERT_TRUE(parts.update());
    EXPECT_EQ(parts.findRowWithText(1, QStringLiteral("A")), 3);
    EXPECT_EQ(parts.findRowWithText(1, QStringLiteral("A"), 4), -1);

    // A row put in front moves the others down.
    ASSERT_TRUE(parts.insertNew(0));
    ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value("N")));
    ASSERT_TRUE(parts.setValue(QStringLiteral("Qty"), Value(9)));
    ASSERT_TRUE(parts.update());
    EXPECT_EQ(parts.findRowWithNumber(2, 9), 0);
    EXPECT_EQ(parts.findRowWithNumber(0, 3), 3);

    // A deleted row is no longer found; those after it move up.
    ASSERT_TRUE(parts.setCurrentRow(1));
    ASSERT_TRUE(parts.deleteCurrent());
    EXPECT_EQ(parts.findRowWithText(1, QStringLiteral("C")), -1);
    EXPECT_EQ(parts.findRowWithNumber(0, 3), 2);

    // Cancelling puts every row back as read.
    parts.cancelBatch();
    EXPECT_EQ(parts.findRowWithText(1, QStringLiteral("Z")), -1);
    EXPECT_EQ(parts.findRowWithText(1, QStringLiteral("A"), 4), 4);
    EXPECT_EQ(parts.findRowWithNumber(2, 9), -1);
    const int restored = parts.findRowWithNumber(0, 4);
    ASSERT_GE(restored, 0);
    EXPECT_EQ(parts.valueAt(restored, 1).toText(), QStringLiteral("C"));

    // Rows read again: the key index is made again as they are read.
    ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Part WHERE Code = 'C'")));
    ASSERT_TRUE(parts.requery());
    EXPECT_EQ(parts.findRowWithNumber(0, 4), -1);
    EXPECT_EQ(parts.findRowWithNumber(0, 1), 0);
}

TEST_F(RecordsetFindRowTest, ACloneSearchesTheSameRows)
{
    Recordset parts;
    openParts(parts, false);
    Recordset copy = parts.clone();
    ASSERT_EQ(copy.findRowWithText(1, QStringLiteral("C")), 0);
    ASSERT_TRUE(parts.setCurrentRow(0));
    ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value("D")));
    ASSERT_TRUE(parts.update());
    EXPECT_EQ(copy.findRowWithText(1, QStringLiteral("C")), -1);
    EXPECT_EQ(copy.findRowWithText(1, QStringLiteral("D")), 0);
}

} // namespace
