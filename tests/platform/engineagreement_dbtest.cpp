/*
 * Runs the same cases on whichever engine this run's TestDatabase opens, PostgreSQL or the other,
 * and expects identical answers. The fixture creates a Stock table whose Code is case-insensitive
 * text on both engines. The tests check which values a batch recordset refuses, and with which
 * messages. They also check how a failed statement ends a transaction or a savepoint. stored()
 * reads the table back in key order as text, so each test compares whole rows at once.
 */
#include "platform/db/columncatalogue.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tiz;
using namespace tiz::db;

namespace {

// What both engines must store and report alike: each case runs on this
// run's engine and expects the same answer on either.
class EngineAgreementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        // Every column name the table and its messages use is registered here; TearDown clears the
        // catalogue after each test.
        for (const char *name : {"Stock", "StockKey", "Code", "Lines", "Amount"})
            ColumnCatalogue::registerName(QString::fromLatin1(name));
        // Code must compare without case on both engines: citext on PostgreSQL, a NOCASE collation
        // otherwise. The key takes the dialect's own auto-number type.
        const bool server = connection().engine() == Engine::Postgres;
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Stock (StockKey %1, Code %2 NOT NULL, Lines integer, Amount double precision)")
                .arg(connection().dialect().autoKeyType(),
                     server ? QStringLiteral("citext") : QStringLiteral("VARCHAR(20) COLLATE NOCASE"))));
    }
    void TearDown() override { ColumnCatalogue::clear(); }

    Connection &connection() { return database.connection(); }
    QString firstError() { return connection().errors().value(0).description; }
    // Every row as "Code|Lines|Amount", the kind of Lines after it.
    QStringList stored()
    {
        Recordset rows;
        EXPECT_TRUE(rows.open(connection(), QStringLiteral("SELECT Code, Lines, Amount FROM Stock ORDER BY StockKey"), {},
                              LockType::ReadOnly));
        QStringList result;
        for (; !rows.isEOF(); rows.moveNext()) {
            const Value lines = rows.value(1);
            // Each row reads Code|Lines|Amount|kind; an insert() row gives C|1||integer, because a
            // Null Amount prints as empty text.
            result << QStringLiteral("%1|%2|%3|%4")
                          .arg(rows.value(0).toText(), lines.toText(), rows.value(2).toText())
                          .arg(lines.isNull() ? "null" : lines.kind() == Value::Kind::Integer ? "integer" : "other");
        }
        return result;
    }
    // Parameterised insert with Lines fixed at 1 and Amount left Null; it returns false once the
    // connection refuses statements.
    bool insert(const QString &code)
    {
        return connection().execute(QStringLiteral("INSERT INTO Stock (Code, Lines) VALUES (?, 1)"), {Value(code)});
    }

    test::TestDatabase database;
};

TEST_F(EngineAgreementTest, AWholeNumberColumnTakesWholeNumbersOnlyAndSaysWhyNot)
{
    struct Case
    {
        Value typed;
        QString storedLines;  // empty: refused
        QString message;
    };
    // Fractions, text that is no number, and values past -2147483648 to 2147483647 are refused.
    // Integer text with spaces, 40.0 and 1e3 are taken as whole numbers. The 1e300 message is
    // built with toText so it does not depend on how a huge double is written.
    const QList<Case> cases{
        {Value("12.5"), {}, "Type mismatch: '12.5' is not a whole number for the column Lines."},
        {Value(12.5), {}, "Type mismatch: '12.5' is not a whole number for the column Lines."},
        {Value(-0.25), {}, "Type mismatch: '-0.25' is not a whole number for the column Lines."},
        {Value(1e300), {}, QStringLiteral("Type mismatch: '%1' is not a whole number for the column Lines.").arg(Value(1e300).toText())},
        {Value("twelve"), {}, "Type mismatch: 'twelve' is not a number for the column Lines."},
        {Value(3000000000LL), {}, "Type mismatch: '3000000000' is outside the range of the column Lines (-2147483648 to 2147483647)."},
        {Value("3000000000"), {}, "Type mismatch: '3000000000' is outside the range of the column Lines (-2147483648 to 2147483647)."},
        {Value(3e9), {}, "Type mismatch: '3000000000' is outside the range of the column Lines (-2147483648 to 2147483647)."},
        {Value(-2147483649LL), {}, "Type mismatch: '-2147483649' is outside the range of the column Lines (-2147483648 to 2147483647)."},
        {Value(2147483647LL), "2147483647|integer", {}},
        {Value("-2147483648"), "-2147483648|integer", {}},
        {Value("12"), "12|integer", {}},
        {Value(" 7 "), "7|integer", {}},
        {Value(40.0), "40|integer", {}},
        {Value("1e3"), "1000|integer", {}},
    };
    // One batch recordset takes every case as a new row; nothing is written until updateBatch, so
    // a refused value must not keep the other rows from being saved.
    Recordset stock;
    ASSERT_TRUE(stock.open(connection(), QStringLiteral("SELECT * FROM Stock ORDER BY StockKey"), {},
                           LockType::BatchOptimistic));
    stock.setUpdateTarget(QStringLiteral("Stock"), QStringLiteral("StockKey"));
    QStringList expected;
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.typed.toText().toStdString());
        ASSERT_TRUE(stock.addNew());
        const QString code = QStringLiteral("C%1").arg(i);
        ASSERT_TRUE(stock.setValue(QStringLiteral("Code"), Value(code)));
        // Amount is set so every row has a known Amount beside the Lines under test.
        ASSERT_TRUE(stock.setValue(QStringLiteral("Amount"), Value(2.5)));
        const bool taken = stock.setValue(QStringLiteral("Lines"), c.typed);
        EXPECT_EQ(taken, c.message.isEmpty());
        if (!taken) {
            EXPECT_EQ(stock.errors().value(0).description.toStdString(), c.message.toStdString());
        }
        // A refused value leaves the column as it was (Null in a new row).
        expected << code + u'|' + (taken ? c.storedLines.section(u'|', 0, 0) : QString()) + "|2.5|"
                        + (taken ? c.storedLines.section(u'|', 1) : QStringLiteral("null"));
    }
    // The whole batch must save; on failure the first engine error is printed.
    ASSERT_TRUE(stock.updateBatch()) << firstError().toStdString();
    EXPECT_EQ(stored(), expected);
}

TEST_F(EngineAgreementTest, ANumberThatIsNotFiniteIsRefusedInAMoneyColumn)
{
    struct Case
    {
        Value typed;
        QString storedAmount;  // empty: refused
    };
    // NaN and infinity, as text in any case and with spaces or as double values, are refused, and
    // "1e999" lies beyond a double's range and is refused too. The last two are finite and are
    // stored, -1e3 as -1000.
    const QList<Case> cases{
        {Value("nan"), {}},
        {Value("inf"), {}},
        {Value("-inf"), {}},
        {Value(" NaN "), {}},
        {Value("1e999"), {}},
        {Value(std::numeric_limits<double>::quiet_NaN()), {}},
        {Value(-std::numeric_limits<double>::infinity()), {}},
        {Value("12.5"), "12.5"},
        {Value("-1e3"), "-1000"},
    };
    Recordset stock;
    ASSERT_TRUE(stock.open(connection(), QStringLiteral("SELECT * FROM Stock ORDER BY StockKey"), {},
                           LockType::BatchOptimistic));
    stock.setUpdateTarget(QStringLiteral("Stock"), QStringLiteral("StockKey"));
    QStringList expected;
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.typed.toText().toStdString());
        ASSERT_TRUE(stock.addNew());
        const QString code = QStringLiteral("N%1").arg(i);
        ASSERT_TRUE(stock.setValue(QStringLiteral("Code"), Value(code)));
        const bool taken = stock.setValue(QStringLiteral("Amount"), c.typed);
        EXPECT_EQ(taken, !c.storedAmount.isEmpty());
        if (!taken) {
            EXPECT_EQ(stock.errors().value(0).description.toStdString(),
                      QStringLiteral("Type mismatch: '%1' is not a number for the column Amount.")
                          .arg(c.typed.toText())
                          .toStdString());
        }
        // A refused value leaves the column Null, as a new row has it.
        expected << code + QStringLiteral("||") + c.storedAmount + QStringLiteral("|null");
    }
    ASSERT_TRUE(stock.updateBatch()) << firstError().toStdString();
    EXPECT_EQ(stored(), expected);
}

TEST_F(EngineAgreementTest, AFailedStatementStopsTheTransactionAndItsCommitKeepsNothing)
{
    {
        Transaction transaction(connection());
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(insert("A"));
        // Leaving Code out breaks its NOT NULL rule, so this statement fails inside the open
        // transaction.
        EXPECT_FALSE(connection().execute(QStringLiteral("INSERT INTO Stock (Lines) VALUES (2)")));  // no Code
        // The statements after it are refused on both engines, reads too.
        EXPECT_FALSE(insert("B"));
        // The read yields an empty Value instead of a count, because the failed transaction takes
        // no more statements.
        EXPECT_TRUE(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Stock")).isEmpty());
        // Commit does not save A: it fails and reports that the transaction was rolled back.
        EXPECT_FALSE(transaction.commit());
        EXPECT_EQ(firstError(), "The transaction was rolled back because a statement in it failed.");
    }
    // Leaving the scope has closed the transaction, so no level stays open and A is gone.
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_EQ(stored(), QStringList());
    // The connection works again once the transaction is over.
    ASSERT_TRUE(insert("C")) << firstError().toStdString();
    EXPECT_EQ(stored(), QStringList{"C|1||integer"});
}

TEST_F(EngineAgreementTest, ASavepointRolledBackLetsTheTransactionGoOn)
{
    {
        Transaction transaction(connection());
        ASSERT_TRUE(insert("A"));
        {
            // A Transaction made while another is open is a nested level; its failure takes back B
            // only, so A stays.
            Transaction savepoint(connection());
            ASSERT_TRUE(insert("B"));
            EXPECT_FALSE(connection().execute(QStringLiteral("INSERT INTO Stock (Lines) VALUES (2)")));
            EXPECT_FALSE(insert("C"));
            // Committing the failed level fails it and takes it back.
            EXPECT_FALSE(savepoint.commit());
        }
        ASSERT_TRUE(insert("D")) << firstError().toStdString();
        {
            Transaction savepoint(connection());
            EXPECT_FALSE(connection().execute(QStringLiteral("INSERT INTO Stock (Lines) VALUES (3)")));
            // This failed level is taken back with an explicit rollback, and the outer transaction
            // goes on.
            savepoint.rollback();
        }
        ASSERT_TRUE(insert("E")) << firstError().toStdString();
        ASSERT_TRUE(transaction.commit()) << firstError().toStdString();
    }
    // A, D and E survive; B went with the first nested level.
    EXPECT_EQ(stored(), (QStringList{"A|1||integer", "D|1||integer", "E|1||integer"}));
}

}  // namespace
