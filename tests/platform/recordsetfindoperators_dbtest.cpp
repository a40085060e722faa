// Find's comparisons at their boundaries: for every operator the rows just
// below, at and just above the value, a Null row, searched forward and
// backward over numbers, decimals, text and dates read from the database.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace findoperators_test {

// Every test reads the same five Boundary rows in Id order, so a row's position equals its index
// in the table built in SetUp. everyMatch() collects one find() after another over that rowset,
// forward or backward.
class RecordsetFindOperatorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        // Only the table's column types depend on the engine. On the other engine the Name column
        // gets COLLATE NOCASE.
        const bool server = connection().engine() == Engine::Postgres;
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Boundary (Id integer PRIMARY KEY, Qty integer, Price double precision, "
                           "Name %1, Made %2)")
                .arg(server ? QStringLiteral("varchar(20)") : QStringLiteral("VARCHAR(20) COLLATE NOCASE"),
                     server ? QStringLiteral("date") : QStringLiteral("DATE"))));
        // Rows 0-2: just below, at and just above the value; row 3 Null;
        // row 4 at the value again, so that the last match differs from the first.
        const struct
        {
            Value qty, price, name, made;
        } rows[] = {
            {Value(9), Value(10.49), Value("Nus"), Value(QDate(2024, 3, 4))},
            {Value(10), Value(10.5), Value("nut"), Value(QDate(2024, 3, 5))},
            {Value(11), Value(10.51), Value("Nuu"), Value(QDate(2024, 3, 6))},
            {Value::null(), Value::null(), Value::null(), Value::null()},
            {Value(10), Value(10.5), Value("NUT"), Value(QDate(2024, 3, 5))},
        };
        // Ids start at 0 and the rowset is ordered by Id, so currentRow() in everyMatch() is the
        // row's index in rows[].
        int id = 0;
        for (const auto &row : rows)
            ASSERT_TRUE(connection().execute(
                QStringLiteral("INSERT INTO Boundary (Id, Qty, Price, Name, Made) VALUES (?, ?, ?, ?, ?)"),
                {Value(id++), row.qty, row.price, row.name, row.made}))
                << errorsOf();
        ASSERT_TRUE(boundary.open(connection(), QStringLiteral("SELECT * FROM Boundary ORDER BY Id"), {},
                                  LockType::BatchOptimistic))
            << errorsOf();
    }

    // Every row the criteria finds, one search after another from the first
    // row forward or from the last row backward.
    QList<int> everyMatch(const QString &criteria, SearchDirection direction)
    {
        QList<int> found;
        const bool forward = direction == SearchDirection::Forward;
        // The search begins on the first row going forward or on the last row going backward.
        forward ? boundary.moveFirst() : boundary.moveLast();
        // A skip of 0 lets the starting row itself match. After each hit, a skip of 1 starts the
        // next search one row past the row just found, so the same row is not found twice.
        int skip = 0;
        while (boundary.find(criteria, skip, direction)) {
            found << boundary.currentRow();
            skip = 1;
            // If find() keeps landing on one row, the list outgrows the row count and the loop
            // ends. The mismatch then fails the test instead of hanging it.
            if (found.size() > boundary.recordCount())
                break;  // a search that stands still
        }
        // Once the last search fails, the cursor must stand past the last row forward (EOF) or
        // before the first row backward (BOF).
        EXPECT_EQ(forward ? boundary.isEOF() : boundary.isBOF(), true) << criteria.toStdString();
        return found;
    }
    Connection &connection() { return database.connection(); }
    std::string errorsOf() { return test::errorsOf(connection()).toStdString(); }

    test::TestDatabase database;
    Recordset boundary;
};

// Each criteria string is tried with and without spaces around the operator, and in both
// directions.
TEST_F(RecordsetFindOperatorsTest, EachOperatorFindsExactlyTheRowsOnItsSideOfTheBoundary)
{
    // The value of each column that rows 1 and 4 hold.
    const char *columns[][2] = {
        {"Qty", "10"},
        {"Price", "10.5"},
        {"Name", "'Nut'"},
        {"Made", "#3/5/2024#"},
        {"Made", "#2024-03-05#"},
    };
    // The Null row 3 appears in no list, not even for "<>". A Null matches no comparison with a
    // value.
    const struct
    {
        const char *op;
        QList<int> rows;  // forward order
    } operators[] = {
        {"=", {1, 4}}, {"<>", {0, 2}}, {"<", {0}}, {">", {2}}, {"<=", {0, 1, 4}}, {">=", {1, 2, 4}},
    };
    for (const auto &column : columns) {
        for (const auto &op : operators) {
            // This builds "Qty = 10" with the space and "Qty=10" without it.
            for (const QString &spacing : {QStringLiteral(" "), QString()}) {
                const QString criteria = QString::fromLatin1(column[0]) + spacing + QLatin1String(op.op) + spacing
                                         + QLatin1String(column[1]);
                SCOPED_TRACE(criteria.toStdString());
                EXPECT_EQ(everyMatch(criteria, SearchDirection::Forward), op.rows);
                // A backward search meets the same rows in reverse order: {1, 4} becomes {4, 1}.
                QList<int> backward(op.rows.rbegin(), op.rows.rend());
                EXPECT_EQ(everyMatch(criteria, SearchDirection::Backward), backward);
            }
        }
    }
}

// The pattern must match the whole text. ? and _ stand for one character, * and % for any run.
// Case is ignored, so 'nu?' also matches "Nus" and "NUT".
TEST_F(RecordsetFindOperatorsTest, LikeMatchesWholeTextsWithStarAndQuestionMark)
{
    const struct
    {
        const char *criteria;
        QList<int> rows;
    } cases[] = {
        {"Name Like 'Nut'", {1, 4}},
        {"Name LIKE 'nu?'", {0, 1, 2, 4}},
        {"Name like 'N?t'", {1, 4}},
        {"Name Like '?ut'", {1, 4}},
        {"Name Like 'Nu?\?'", {}},
        {"Name Like 'N?'", {}},
        {"Name Like 'N*'", {0, 1, 2, 4}},
        {"Name Like '*t'", {1, 4}},
        {"Name Like '*u*'", {0, 1, 2, 4}},
        {"Name Like 'N*u'", {2}},
        {"Name Like 'u*'", {}},
        {"Name Like '*s'", {0}},
        {"Name Like 'Nu%'", {0, 1, 2, 4}},
        {"Name Like 'Nu_'", {0, 1, 2, 4}},
        {"Name Like '*'", {0, 1, 2, 4}},  // not the Null row
    };
    for (const auto &c : cases) {
        const QString criteria = QString::fromLatin1(c.criteria);
        SCOPED_TRACE(c.criteria);
        EXPECT_EQ(everyMatch(criteria, SearchDirection::Forward), c.rows);
        QList<int> backward(c.rows.rbegin(), c.rows.rend());
        EXPECT_EQ(everyMatch(criteria, SearchDirection::Backward), backward);
    }
}

// A Null row is found by "= Null" and only by that. "<> Null" finds every other row, here walked
// backward from row 4.
TEST_F(RecordsetFindOperatorsTest, NullIsFoundOnlyByEqualsNullAndLeftOutByNotEqualsNull)
{
    for (const char *column : {"Qty", "Price", "Name", "Made"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(everyMatch(QLatin1String(column) + QStringLiteral(" = Null"), SearchDirection::Forward),
                  QList<int>{3});
        EXPECT_EQ(everyMatch(QLatin1String(column) + QStringLiteral(" <> Null"), SearchDirection::Backward),
                  (QList<int>{4, 2, 1, 0}));
    }
}

}  // namespace findoperators_test
