// A statement the program runs again by the same text is not prepared anew
// each time: these are the cases where keeping it must not show: another
// session's or this session's schema change, a read left half way, the
// values of the run before, a closed and reopened connection.
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tiz;
using namespace tiz::db;

namespace {

class StatementReuse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        ASSERT_TRUE(connection().execute(QStringLiteral("CREATE TABLE Reused (ReusedKey integer, Name varchar(20))")));
        ASSERT_TRUE(connection().execute(
            QStringLiteral("INSERT INTO Reused (ReusedKey, Name) VALUES (1, 'one'), (2, 'two'), (3, 'three')")));
    }
    Connection &connection() { return database.connection(); }

    // Every row of `sql` as "label=value" cells, columns by the statement's labels.
    std::vector<std::string> rowsOf(Connection &session, const QString &sql, const QList<Value> &values = {})
    {
        Statement statement = session.prepare(sql);
        EXPECT_TRUE(statement.isValid() && statement.exec(values)) << test::errorsOf(session).toStdString();
        std::vector<std::string> rows;
        while (statement.next()) {
            QStringList cells;
            for (int column = 0; column < statement.columnCount(); ++column)
                cells << statement.column(column).name.toLower() + QLatin1Char('=')
                        + statement.value(column).toText();
            rows.push_back(cells.join(QLatin1Char(' ')).toStdString());
        }
        EXPECT_FALSE(statement.failed()) << test::errorsOf(session).toStdString();
        return rows;
    }

    test::TestDatabase database;
};

const QString kAll = QStringLiteral("SELECT * FROM Reused ORDER BY ReusedKey");

TEST_F(StatementReuse, AColumnAddedBySchemaChangesIsSeenByTheSameTextRunAgain)
{
    ASSERT_EQ(rowsOf(connection(), kAll).at(0), "reusedkey=1 name=one");
    // Another session adds a column: this session's next run of the text shows it.
    std::unique_ptr<Connection> other = database.openAnother();
    ASSERT_TRUE(other && other->execute(QStringLiteral("ALTER TABLE Reused ADD COLUMN Extra integer")));
    ASSERT_TRUE(other->execute(QStringLiteral("UPDATE Reused SET Extra = ReusedKey * 10")));
    other.reset();
    EXPECT_EQ(rowsOf(connection(), kAll),
        std::vector<std::string>({ "reusedkey=1 name=one extra=10", "reusedkey=2 name=two extra=20",
            "reusedkey=3 name=three extra=30" }));
    // And this session's own change.
    ASSERT_TRUE(connection().execute(QStringLiteral("ALTER TABLE Reused ADD COLUMN Later integer")));
    EXPECT_EQ(rowsOf(connection(), kAll).at(2), "reusedkey=3 name=three extra=30 later=");
}

TEST_F(StatementReuse, AReadLeftHalfWayHoldsNothingAnotherSessionWaitsFor)
{
    {
        Statement statement = connection().prepare(kAll);
        ASSERT_TRUE(statement.exec());
        ASSERT_TRUE(statement.next());  // one row of three read, then let go
    }
    std::unique_ptr<Connection> other = database.openAnother();
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->execute(QStringLiteral("UPDATE Reused SET Name = 'changed' WHERE ReusedKey = 2")))
        << test::errorsOf(*other).toStdString();
    other.reset();
    // The same text runs again from its first row and sees the change.
    EXPECT_EQ(rowsOf(connection(), kAll),
        std::vector<std::string>({ "reusedkey=1 name=one", "reusedkey=2 name=changed",
            "reusedkey=3 name=three" }));
}

TEST_F(StatementReuse, EachRunHasItsOwnValuesAndTwoAtOnceReadApart)
{
    const QString byKey = QStringLiteral("SELECT Name FROM Reused WHERE ReusedKey = ?");
    EXPECT_EQ(rowsOf(connection(), byKey, { Value(2) }), std::vector<std::string> { "name=two" });
    EXPECT_EQ(rowsOf(connection(), byKey, { Value(3) }), std::vector<std::string> { "name=three" });
    EXPECT_TRUE(rowsOf(connection(), byKey, { Value() }).empty());
    // The same text twice at once: each reads its own rows.
    Statement first = connection().prepare(kAll);
    Statement second = connection().prepare(kAll);
    ASSERT_TRUE(first.exec() && first.next());
    ASSERT_TRUE(second.exec() && second.next() && second.next());
    EXPECT_EQ(first.value(1).toText(), QStringLiteral("one"));
    EXPECT_EQ(second.value(1).toText(), QStringLiteral("two"));
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.value(1).toText(), QStringLiteral("two"));
}

TEST_F(StatementReuse, AWriteRunAgainCountsOnlyItsOwnRows)
{
    const QString rename = QStringLiteral("UPDATE Reused SET Name = ? WHERE ReusedKey >= ?");
    for (const auto &[from, changed] : { std::pair { 3, 1 }, std::pair { 2, 2 }, std::pair { 9, 0 } }) {
        Statement statement = connection().prepare(rename);
        ASSERT_TRUE(statement.exec({ Value(QStringLiteral("from %1").arg(from)), Value(from) }));
        EXPECT_EQ(statement.rowsAffected(), changed) << from;
    }
    EXPECT_EQ(rowsOf(connection(), QStringLiteral("SELECT Name FROM Reused ORDER BY ReusedKey")),
        std::vector<std::string>({ "name=one", "name=from 2", "name=from 2" }));
}

TEST_F(StatementReuse, AStatementOutWhenTheConnectionClosesIsNotReusedAfterItReopens)
{
    Statement held = connection().prepare(kAll);
    ASSERT_TRUE(held.exec() && held.next());
    connection().close();
    held = Statement();  // given back after the close: dropped, not kept
    ASSERT_TRUE(connection().open(database.parameters())) << test::errorsOf(connection()).toStdString();
    EXPECT_EQ(rowsOf(connection(), kAll).size(), 3u);
}

} // namespace
