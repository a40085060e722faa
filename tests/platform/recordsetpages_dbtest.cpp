#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/recordsetmodel.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// A rowset read in pages: only the first rows come with open(); the rest
// come as they are asked for. Whatever is asked, the answer is the one a
// rowset read whole gives.
class RecordsetPagesTest : public ::testing::Test
{
protected:
    static constexpr int kParts = 1050;
    static QString partsQuery() { return QStringLiteral("SELECT PartKey, Code, Qty FROM Part ORDER BY Code DESC, PartKey"); }

    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        ASSERT_TRUE(connection().execute(QStringLiteral("CREATE TABLE Part (PartKey %1, Code varchar(20), Qty integer)")
                                             .arg(connection().dialect().autoKeyType())));
        // Codes repeat (the order is by code, then key); quantities differ per row.
        ASSERT_TRUE(connection().beginTransaction());
        for (int i = 0; i < kParts; ++i)
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (Code, Qty) VALUES (?, ?)"),
                                             {Value(QStringLiteral("C%1").arg(i % 7)), Value(i * 3)}));
        ASSERT_TRUE(connection().commitTransaction());
    }

    // More parts than a server sends at once (code 'D').
    static constexpr int kManyParts = 25000;
    bool addManyParts()
    {
        return connection().execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Part (Code, Qty) SELECT 'D', i FROM n")
                .arg(kManyParts));
    }

    // Opens the parts, the first `firstRows` rows only (0: all at once).
    void openParts(Recordset &parts, int firstRows)
    {
        parts.readInPages(firstRows);
        parts.indexNumbersOf(QStringLiteral("PartKey"));
        ASSERT_TRUE(parts.open(connection(), partsQuery(), {}, LockType::BatchOptimistic));
        parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    }

    // Every row as a text, walking with moveNext from the first.
    static QStringList walk(Recordset &parts)
    {
        QStringList rows;
        for (parts.moveFirst(); !parts.isEOF(); parts.moveNext())
            rows << QStringLiteral("%1 %2 %3").arg(parts.value(0).toText(), parts.value(1).toText(),
                                                  parts.value(2).toText());
        return rows;
    }

    Connection &connection() { return database.connection(); }
    test::TestDatabase database;
};

TEST_F(RecordsetPagesTest, TheRowsAndTheirOrderAreThoseOfOneRead)
{
    Recordset whole;
    openParts(whole, 0);
    ASSERT_EQ(whole.recordCount(), kParts);
    const QStringList expected = walk(whole);
    for (const int firstRows : {1, 10, 200, 999, 1000, 1001, 5000}) {
        SCOPED_TRACE(firstRows);
        Recordset parts;
        openParts(parts, firstRows);
        EXPECT_EQ(parts.rowsRead(), std::min(firstRows, kParts));
        EXPECT_EQ(parts.hasUnreadRows(), firstRows < kParts);
        EXPECT_EQ(parts.absolutePosition(), 1);
        EXPECT_EQ(walk(parts), expected);
        EXPECT_FALSE(parts.hasUnreadRows());
        EXPECT_FALSE(parts.readFailed());
        EXPECT_EQ(parts.absolutePosition(), Recordset::PositionEOF);

        // The same rows by index, and again after a requery (read in pages too).
        Recordset byIndex;
        openParts(byIndex, firstRows);
        ASSERT_TRUE(byIndex.requery());
        EXPECT_EQ(byIndex.rowsRead(), std::min(firstRows, kParts));
        for (int row = 0; row < kParts; row += 97)
            EXPECT_EQ(byIndex.valueAt(row, 0).toInteger(), whole.valueAt(row, 0).toInteger()) << row;
        EXPECT_EQ(byIndex.recordCount(), kParts);
    }
}

TEST_F(RecordsetPagesTest, CountsMovesSearchesAndBookmarksSeeEveryRow)
{
    Recordset whole;
    openParts(whole, 0);
    const std::int64_t lastKey = whole.valueAt(kParts - 1, 0).toInteger();
    const std::int64_t keyAt700 = whole.valueAt(699, 0).toInteger();

    struct Step
    {
        const char *name;
        std::function<void(Recordset &)> run;
    };
    const Step steps[] = {
        {"count", [&](Recordset &p) { EXPECT_EQ(p.recordCount(), kParts); }},
        {"last", [&](Recordset &p) {
             ASSERT_TRUE(p.moveLast());
             EXPECT_EQ(p.value(0).toInteger(), lastKey);
             EXPECT_EQ(p.absolutePosition(), kParts);
         }},
        {"move", [&](Recordset &p) {
             ASSERT_TRUE(p.move(699));
             EXPECT_EQ(p.value(0).toInteger(), keyAt700);
             EXPECT_FALSE(p.move(kParts));
             EXPECT_TRUE(p.isEOF());
         }},
        {"position", [&](Recordset &p) {
             ASSERT_TRUE(p.setAbsolutePosition(700));
             EXPECT_EQ(p.value(0).toInteger(), keyAt700);
             EXPECT_FALSE(p.setAbsolutePosition(kParts + 1));
         }},
        {"current row", [&](Recordset &p) {
             ASSERT_TRUE(p.setCurrentRow(kParts - 1));
             EXPECT_EQ(p.value(0).toInteger(), lastKey);
         }},
        {"find", [&](Recordset &p) {
             ASSERT_TRUE(p.find(QStringLiteral("PartKey = %1").arg(keyAt700)));
             EXPECT_EQ(p.absolutePosition(), 700);
             EXPECT_FALSE(p.find(QStringLiteral("Code = 'none'")));
             EXPECT_TRUE(p.isEOF());
         }},
        {"row by key", [&](Recordset &p) { EXPECT_EQ(p.findRowWithNumber(0, double(lastKey)), kParts - 1); }},
        {"row by text", [&](Recordset &p) {
             EXPECT_EQ(p.findRowWithText(1, whole.valueAt(kParts - 1, 1).toText()),
                       whole.findRowWithText(1, whole.valueAt(kParts - 1, 1).toText()));
         }},
        {"bookmark", [&](Recordset &p) {
             ASSERT_TRUE(p.setBookmark(901));  // bookmarks number the rows from 1 as read
             EXPECT_EQ(p.value(0).toInteger(), whole.valueAt(900, 0).toInteger());
         }},
        {"clone", [&](Recordset &p) {
             Recordset other = p.clone();
             EXPECT_EQ(other.recordCount(), kParts);
             EXPECT_EQ(p.rowsRead(), kParts);
         }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        Recordset parts;
        openParts(parts, 10);
        ASSERT_TRUE(parts.hasUnreadRows());
        step.run(parts);
    }
}

// Other statements on the connection, writes above all, never change the
// rows still to read: those are the rows as they were when the query ran.
TEST_F(RecordsetPagesTest, OtherStatementsNeverChangeTheRowsStillToRead)
{
    Recordset whole;
    openParts(whole, 0);
    const QStringList before = walk(whole);

    Recordset parts;
    openParts(parts, 10);
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = -1")));
    EXPECT_EQ(walk(parts), before);

    Recordset again;
    openParts(again, 10);
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Part")));
    ASSERT_TRUE(connection().rollbackTransaction());
    EXPECT_EQ(again.recordCount(), kParts);

    // Reads in between (another rowset's, a count) leave the rest to come.
    Recordset updated;
    openParts(updated, 10);
    Recordset other;
    openParts(other, 0);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger(), kParts);
    EXPECT_TRUE(updated.hasUnreadRows());
    EXPECT_EQ(walk(updated), walk(other));
    EXPECT_EQ(updated.valueAt(kParts - 1, 2).toInteger(), -1);
}

// More rows than a server sends at once: they come whole and in order
// whatever runs between the parts, and a rowset let go before its last
// row leaves the session (and a transaction in it) as it was.
TEST_F(RecordsetPagesTest, RowsPastSeveralFetchesComeWholeAroundOtherStatements)
{
    ASSERT_TRUE(addManyParts());
    const int total = kParts + kManyParts;
    Recordset whole;
    openParts(whole, 0);
    ASSERT_EQ(whole.recordCount(), total);
    const QStringList expected = walk(whole);

    Recordset parts;
    openParts(parts, 10);
    ASSERT_TRUE(parts.readMore(12000));
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger(), total);
    ASSERT_TRUE(parts.readMore(1000));
    EXPECT_TRUE(parts.hasUnreadRows());
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = -1")));
    // A server keeps the rest in a cursor held past the write, which does
    // not wait for it; a file's rest is read before the write.
    const bool server = connection().engine() == Engine::Postgres;
    EXPECT_EQ(parts.hasUnreadRows(), server);
    EXPECT_FALSE(parts.readFailed());
    EXPECT_EQ(walk(parts), expected);

    // Opened outside a transaction, read on past another one's rollback.
    Recordset pastRollback;
    openParts(pastRollback, 10);
    ASSERT_TRUE(pastRollback.readMore(12000));
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Part")));
    ASSERT_TRUE(connection().rollbackTransaction());
    EXPECT_EQ(pastRollback.hasUnreadRows(), server);
    Recordset afterUpdate;
    openParts(afterUpdate, 0);
    EXPECT_EQ(walk(pastRollback), walk(afterUpdate));
    EXPECT_FALSE(pastRollback.readFailed());

    {
        Recordset dropped;
        openParts(dropped, 10);
        ASSERT_TRUE(dropped.readMore(15000));
    }
    const Value firstKey = whole.valueAt(0, 0);
    ASSERT_TRUE(connection().beginTransaction());
    {
        Recordset inside;
        openParts(inside, 10);
        ASSERT_TRUE(inside.readMore(100));
    }
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = 1 WHERE PartKey = ?"), { firstKey }));
    ASSERT_TRUE(connection().commitTransaction());
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Qty FROM Part WHERE PartKey = ?"), { firstKey }).toInteger(), 1);

    // Opened in a transaction that is rolled back, let go in the next one.
    ASSERT_TRUE(connection().beginTransaction());
    auto rolledBack = std::make_unique<Recordset>();
    openParts(*rolledBack, 10);
    ASSERT_TRUE(connection().rollbackTransaction());
    ASSERT_TRUE(connection().beginTransaction());
    rolledBack.reset();
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = 2 WHERE PartKey = ?"), { firstKey }));
    ASSERT_TRUE(connection().commitTransaction());
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Qty FROM Part WHERE PartKey = ?"), { firstKey }).toInteger(), 2);
}

// Opened inside a transaction, the rows still to come are read before the
// transaction is rolled back (which would take a server's cursor along):
// they come whole afterwards, and a write in the next transaction does not
// change them.
TEST_F(RecordsetPagesTest, RowsOpenedInATransactionComeWholePastItsRollback)
{
    ASSERT_TRUE(addManyParts());
    Recordset whole;
    openParts(whole, 0);
    const QStringList expected = walk(whole);

    ASSERT_TRUE(connection().beginTransaction());
    Recordset parts;
    openParts(parts, 10);
    ASSERT_TRUE(parts.hasUnreadRows());
    ASSERT_TRUE(connection().rollbackTransaction());
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = -3")));
    ASSERT_TRUE(connection().commitTransaction());
    EXPECT_EQ(walk(parts), expected);
    EXPECT_FALSE(parts.readFailed());
    EXPECT_EQ(parts.recordCount(), kParts + kManyParts);
}

// An edit sees every row: a delete written in a batch leaves the others.
TEST_F(RecordsetPagesTest, EditsReadEveryRowFirst)
{
    Recordset parts;
    openParts(parts, 10);
    const std::int64_t firstKey = parts.value(0).toInteger();
    ASSERT_TRUE(parts.deleteCurrent());
    EXPECT_FALSE(parts.hasUnreadRows());
    ASSERT_TRUE(parts.updateBatch());
    EXPECT_EQ(parts.recordCount(), kParts - 1);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger(), kParts - 1);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part WHERE PartKey = ?"), {Value(firstKey)})
                  .toInteger(),
              0);

    Recordset added;
    openParts(added, 10);
    ASSERT_TRUE(added.addNew());
    EXPECT_EQ(added.absolutePosition(), kParts);  // after every row, not after the first ten
    ASSERT_TRUE(added.setValue(QStringLiteral("Code"), Value(QStringLiteral("New"))));
    ASSERT_TRUE(added.update());
    EXPECT_EQ(added.recordCount(), kParts);
}

// The grid model shows the rows read so far and reads more as the view
// asks; each part read comes as rows added at the end.
TEST_F(RecordsetPagesTest, TheModelGrowsAsTheRowsComeIn)
{
    Recordset whole;
    openParts(whole, 0);
    Recordset parts;
    openParts(parts, 10);
    grid::RecordsetModel model;
    model.setReadOnly(true);
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    model.setRecordset(&parts);
    EXPECT_EQ(model.rowCount(), 10);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 10); // read when the event loop comes round
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), std::min(kParts, 10 + grid::RecordsetModel::kRowsFetched));
    Recordset more;
    openParts(more, 10);
    model.setRecordset(&more);
    ASSERT_TRUE(more.readMore(100));
    EXPECT_EQ(model.rowCount(), 110);
    EXPECT_EQ(more.recordCount(), kParts);  // the rest at once
    EXPECT_EQ(model.rowCount(), kParts);
    EXPECT_FALSE(model.canFetchMore({}));
    grid::RecordsetModel wholeModel;
    wholeModel.setRecordset(&whole);
    for (int row = 0; row < kParts; row += 50)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(model.data(model.index(row, column)), wholeModel.data(wholeModel.index(row, column))) << row;
}

} // namespace

namespace {

// The first page read by a query of its own (as a list reads its first screen
// when its own query costs a pass over every row first): the query itself
// runs only for the rows after it, and the rows are those of one read.
class RecordsetFirstPageTest : public RecordsetPagesTest
{
protected:
    void openByPage(Recordset &parts, int firstRows, const QString &pageSql, const QString &key = QStringLiteral("PartKey"),
                    const QString &sql = partsQuery(), Connection *on = nullptr)
    {
        Connection &session = on ? *on : connection();
        parts.readInPages(firstRows);
        parts.readFirstPageBy(pageSql, key);
        ASSERT_TRUE(parts.open(session, sql, {}, LockType::BatchOptimistic))
            << session.errors().value(0).description.toStdString();
    }
    static QString limited(const QString &sql, int rows) { return sql + QStringLiteral(" LIMIT %1").arg(rows); }

    // A clerk's role the server lets hold one session only, with the parts
    // granted; dropped after the test. False when it could not be made.
    bool makeOneSessionRole(ConnectionParameters &clerk)
    {
        m_role = QStringLiteral("tiz_onesession_%1").arg(QCoreApplication::applicationPid());
        if (!connection().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'one-session' CONNECTION LIMIT 1").arg(m_role))
            || !connection().execute(QStringLiteral("GRANT ALL ON Part TO %1").arg(m_role)))
            return false;
        clerk = database.parameters();
        clerk.user = m_role;
        clerk.password = QStringLiteral("one-session");
        return true;
    }
    void TearDown() override
    {
        if (m_role.isEmpty())
            return;
        connection().execute(QStringLiteral("DROP OWNED BY %1").arg(m_role));
        connection().execute(QStringLiteral("DROP ROLE %1").arg(m_role));
    }

private:
    QString m_role;
};

} // namespace

TEST_F(RecordsetFirstPageTest, TheRowsAndTheirOrderAreThoseOfOneRead)
{
    Recordset whole;
    openParts(whole, 0);
    const QStringList expected = walk(whole);
    for (const int firstRows : {1, 10, 200, kParts - 1, kParts, 5000}) {
        SCOPED_TRACE(firstRows);
        // Told apart by key, and by their number where the key is not a column.
        for (const QString &key : {QStringLiteral("PartKey"), QStringLiteral("NoSuchColumn")}) {
            Recordset parts;
            openByPage(parts, firstRows, limited(partsQuery(), firstRows), key);
            EXPECT_EQ(parts.rowsRead(), std::min(firstRows, kParts));
            // A full first page leaves the rest to the query, even when none is left.
            EXPECT_EQ(parts.hasUnreadRows(), firstRows <= kParts);
            EXPECT_EQ(walk(parts), expected);
            EXPECT_FALSE(parts.hasUnreadRows());
            EXPECT_FALSE(parts.readFailed());
            EXPECT_EQ(parts.recordCount(), kParts);
        }
    }
}

// Rows of equal sort value may come in another order from the page's query:
// each row then still comes once, those of the page first.
TEST_F(RecordsetFirstPageTest, APageOfTiesInAnotherOrderGivesEveryRowOnce)
{
    Recordset parts;
    openByPage(parts, 50,
        limited(QStringLiteral("SELECT PartKey, Code, Qty FROM Part ORDER BY Code DESC, PartKey DESC"), 50));
    QStringList page;
    for (int row = 0; row < 50; ++row)
        page << parts.valueAt(row, 0).toText();
    Recordset whole;
    openParts(whole, 0);
    QStringList all = walk(whole);
    QStringList read = walk(parts);
    for (int row = 0; row < 50; ++row)
        EXPECT_TRUE(read.at(row).startsWith(page.at(row) + QLatin1Char(' '))) << row;
    std::sort(all.begin(), all.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, all);
}

// A write of the session never waits for the rest still to come on a
// server: the rest's query runs in a session of its own once the rows are
// asked for, and shows what the session has committed by then; the page
// read stays as read. On a file a write first runs it (the rows are those
// before the write, as for a rowset read whole). Reads leave it to come.
TEST_F(RecordsetFirstPageTest, AWriteLeavesTheRestToComeOnAServerAndReadsLeaveItToCome)
{
    const bool server = connection().engine() == Engine::Postgres;
    Recordset whole;
    openParts(whole, 0);
    const QStringList before = walk(whole);
    Recordset parts;
    openByPage(parts, 10, limited(partsQuery(), 10));
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger(), kParts);
    EXPECT_TRUE(parts.hasUnreadRows());
    EXPECT_EQ(parts.rowsRead(), 10);
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = -1")));
    EXPECT_EQ(parts.hasUnreadRows(), server);
    const QStringList read = walk(parts);
    ASSERT_EQ(read.size(), kParts);
    EXPECT_EQ(read.mid(0, 10), before.mid(0, 10));
    for (int row = 10; row < kParts; ++row) {
        const QStringList values = before.at(row).split(QLatin1Char(' '));
        EXPECT_EQ(read.at(row), server ? QStringLiteral("%1 %2 -1").arg(values.at(0), values.at(1)) : before.at(row));
    }

    // Read after the write: the rows as the database then holds them.
    Recordset after;
    openByPage(after, 10, limited(partsQuery(), 10));
    EXPECT_EQ(after.valueAt(kParts - 1, 2).toInteger(), -1);
}

// Once asked for, the rest is that of the moment it was asked for: the
// session's writes, commits and rollbacks meanwhile do not change it, and a
// rollback does not lose the rows read or where the reading stands. On a
// server they do not wait for it either (on a file a write reads it whole
// first).
TEST_F(RecordsetFirstPageTest, TheRestAskedForOutlivesTheSessionsTransactions)
{
    const bool server = connection().engine() == Engine::Postgres;
    Recordset whole;
    openParts(whole, 0);
    const QStringList expected = walk(whole);
    Recordset parts;
    openByPage(parts, 10, limited(partsQuery(), 10));
    ASSERT_TRUE(parts.readMore(100));
    ASSERT_EQ(parts.rowsRead(), 110);
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Part WHERE Qty > 300")));
    ASSERT_TRUE(connection().rollbackTransaction());
    EXPECT_EQ(parts.hasUnreadRows(), server);
    ASSERT_TRUE(parts.readMore(100));
    EXPECT_EQ(parts.rowsRead(), server ? 210 : kParts);
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = -2")));
    ASSERT_TRUE(connection().commitTransaction());
    EXPECT_EQ(walk(parts), expected);
    EXPECT_FALSE(parts.readFailed());
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part WHERE Qty = -2")).toInteger(), kParts);
}

// The query for the rest fails: the page stays, the failure is told, and no
// more rows come.
TEST_F(RecordsetFirstPageTest, AFailingRestKeepsThePageAndSaysSo)
{
    Recordset parts;
    openByPage(parts, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"),
        QStringLiteral("SELECT PartKey, Code, Qty FROM NoSuchTable"));
    EXPECT_EQ(parts.rowsRead(), 10);
    EXPECT_FALSE(parts.readMore(100));
    EXPECT_TRUE(parts.readFailed());
    EXPECT_FALSE(parts.errors().isEmpty());
    EXPECT_FALSE(parts.hasUnreadRows());
    EXPECT_EQ(parts.recordCount(), 10);

    // A rest of other columns is refused as well.
    Recordset other;
    openByPage(other, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"),
        QStringLiteral("SELECT PartKey, Code FROM Part ORDER BY Code DESC, PartKey"));
    EXPECT_FALSE(other.readMore(100));
    EXPECT_TRUE(other.readFailed());
    EXPECT_EQ(other.recordCount(), 10);
}

// A clerk's role limited to one session: the rest's session apart is
// refused, and the clerk's own session reads it on, whole and in order.
// The session apart lost in the middle of the rows: the clerk's own reads
// on from where they stood, each row once.
TEST_F(RecordsetFirstPageTest, TheRestComesWholeWhenItsSessionApartIsRefusedOrLost)
{
    if (!test::onPostgres())
        GTEST_SKIP() << "a file is read in its one session";
    ASSERT_TRUE(addManyParts());
    Recordset whole;
    openParts(whole, 0);
    const QStringList expected = walk(whole);

    ConnectionParameters parameters;
    ASSERT_TRUE(makeOneSessionRole(parameters)) << test::errorsOf(connection()).toStdString();
    {
        Connection clerk;
        ASSERT_TRUE(clerk.open(parameters)) << test::errorsOf(clerk).toStdString();
        Recordset parts;
        openByPage(parts, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"), partsQuery(), &clerk);
        EXPECT_EQ(walk(parts), expected);
        EXPECT_FALSE(parts.readFailed());
        // Still the one session: a second one is refused.
        EXPECT_FALSE(Connection().open(parameters));
    }

    Recordset parts;
    openByPage(parts, 10, limited(partsQuery(), 10));
    ASSERT_TRUE(parts.readMore(12000));
    ASSERT_TRUE(parts.hasUnreadRows());
    ASSERT_GE(connection()
                  .scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                         "WHERE datname = current_database() AND pid <> pg_backend_pid()"))
                  .toInteger(),
        1);
    EXPECT_EQ(walk(parts), expected);
    EXPECT_FALSE(parts.readFailed());
    EXPECT_EQ(parts.recordCount(), kParts + kManyParts);
}

// A clerk's role limited to one session reads the rest on in its own; that
// session ends in the middle of the rows (the server restarted, the network
// dropped) and the connection is opened again: the rest is read in the new
// session from where the rows stood, each row once.
TEST_F(RecordsetFirstPageTest, TheRestComesWholeWhenTheClerksOwnSessionEndsWhileItIsRead)
{
    if (!test::onPostgres())
        GTEST_SKIP() << "a file is read in its one session";
    ASSERT_TRUE(addManyParts());
    Recordset whole;
    openParts(whole, 0);
    const QStringList expected = walk(whole);

    ConnectionParameters parameters;
    ASSERT_TRUE(makeOneSessionRole(parameters)) << test::errorsOf(connection()).toStdString();
    Connection clerk;
    ASSERT_TRUE(clerk.open(parameters)) << test::errorsOf(clerk).toStdString();
    Recordset parts;
    openByPage(parts, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"), partsQuery(), &clerk);
    // Past the rows the server's cursor handed over at once: more wait in it.
    ASSERT_TRUE(parts.readMore(12000));
    ASSERT_TRUE(parts.hasUnreadRows());
    const int before = clerk.serverSession();
    const Value pid = clerk.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(connection().scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    for (int tries = 0; tries < 500; ++tries) {
        if (connection().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInteger() == 0)
            break;
        QThread::msleep(10);
    }
    EXPECT_EQ(walk(parts), expected);
    EXPECT_FALSE(parts.readFailed()) << parts.errors().value(0).description.toStdString();
    EXPECT_EQ(parts.recordCount(), kParts + kManyParts);
    EXPECT_GT(clerk.serverSession(), before);
}

namespace {

// Rows with no key of their own (a view's rows whose key may repeat, rows
// equal in every value): the first page's rows are told apart by all their
// values, one row of the rest left out for each.
class RecordsetRepeatedKeyTest : public RecordsetPagesTest
{
protected:
    static constexpr int kLines = 97;

    void SetUp() override
    {
        RecordsetPagesTest::SetUp();
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Line (DocKey integer, Code varchar(20), Qty double precision, Made %1)")
                .arg(connection().engine() == Engine::Postgres ? QStringLiteral("timestamp") : QStringLiteral("datetime"))));
        // Keys repeat three or four times; every fifth line twice over,
        // equal in every value; some codes and dates null.
        ASSERT_TRUE(connection().beginTransaction());
        for (int i = 0; i < kLines; ++i) {
            const Value code = i % 6 == 0 ? Value::null() : Value(QStringLiteral("C%1").arg(i % 4));
            const Value made = i % 7 == 0 ? Value::null() : Value(QDateTime(QDate(2024, 3, 1 + i % 5), QTime(0, 0)));
            for (int copy = 0; copy < (i % 5 == 0 ? 2 : 1); ++copy)
                ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Line (DocKey, Code, Qty, Made) VALUES (?, ?, ?, ?)"),
                    {Value(i / 3 - i % 2), code, Value(i % 3 * 1.25), made}));
        }
        ASSERT_TRUE(connection().commitTransaction());
    }

    static QString lines(const QString &order) { return QStringLiteral("SELECT DocKey, Code, Qty, Made FROM Line ORDER BY ") + order; }

    static QStringList texts(Recordset &rows)
    {
        QStringList all;
        for (int row = 0; row < rows.recordCount(); ++row) {
            QStringList values;
            for (int column = 0; column < rows.fieldCount(); ++column)
                values << (rows.valueAt(row, column).isNull() ? QStringLiteral("<null>") : rows.valueAt(row, column).toText());
            all << values.join(QLatin1Char('|'));
        }
        return all;
    }
};

} // namespace

TEST_F(RecordsetRepeatedKeyTest, EveryRowComesOnceWhereverThePageEnds)
{
    Recordset whole;
    ASSERT_TRUE(whole.open(connection(), lines(QStringLiteral("DocKey, Qty, Code, Made"))));
    QStringList expected = texts(whole);
    ASSERT_GT(expected.size(), kLines);
    std::sort(expected.begin(), expected.end());
    // The page sorts rows of one key otherwise than the rest's query does,
    // as a LIMIT may; its ends fall inside runs of one key and of equal rows.
    for (const int firstRows : {1, 2, 10, 11, 12, 13, 50, int(expected.size()) - 1, int(expected.size()), 500}) {
        SCOPED_TRACE(firstRows);
        Recordset parts;
        parts.readInPages(firstRows);
        parts.readFirstPageBy(lines(QStringLiteral("DocKey, Qty DESC, Code DESC, Made DESC LIMIT %1").arg(firstRows)));
        ASSERT_TRUE(parts.open(connection(), lines(QStringLiteral("DocKey, Qty, Code, Made")), {}, LockType::BatchOptimistic))
            << connection().errors().value(0).description.toStdString();
        Recordset page;
        ASSERT_TRUE(page.open(connection(), lines(QStringLiteral("DocKey, Qty DESC, Code DESC, Made DESC LIMIT %1").arg(firstRows))));
        const QStringList pageRows = texts(page);
        QStringList read = texts(parts);
        EXPECT_FALSE(parts.readFailed());
        EXPECT_EQ(read.mid(0, pageRows.size()), pageRows);
        for (int row = 1; row < parts.recordCount(); ++row)
            EXPECT_LE(parts.valueAt(row - 1, 0).toInteger(), parts.valueAt(row, 0).toInteger()) << row;
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, expected);
    }
}

// The rest asked for without waiting: a server computes it while the
// program goes on (the query below keeps it busy for a moment). Whatever
// runs meanwhile does not wait for it; the rows are those of one read; a
// rowset let go meanwhile leaves the session as it was.
TEST_F(RecordsetFirstPageTest, TheRestLeftToTheServerComesWholeAroundOtherStatements)
{
    const bool server = connection().engine() == Engine::Postgres;
    // On the server the rest's query sleeps before its rows come.
    const QString slowRest = server
        ? QStringLiteral("SELECT PartKey, Code, Qty FROM Part CROSS JOIN (SELECT pg_sleep(0.5)) AS pause "
                         "ORDER BY Code DESC, PartKey")
        : partsQuery();
    Recordset whole;
    openParts(whole, 0);
    const QStringList expected = walk(whole);

    Recordset parts;
    openByPage(parts, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"), slowRest);
    ASSERT_TRUE(parts.readMoreIfReady(100));
    EXPECT_EQ(parts.waitsForServer(), server);
    EXPECT_EQ(parts.rowsRead(), server ? 10 : 110);
    // A read of the session meanwhile does not wait for it (a server
    // computes it in a session of its own).
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger(), kParts);
    while (parts.hasUnreadRows()) {
        ASSERT_TRUE(parts.readMoreIfReady(100));
    }
    EXPECT_FALSE(parts.readFailed());
    EXPECT_EQ(walk(parts), expected);

    // A write while the server computes: on a server it does not wait for
    // the rest, which is computed in a session apart and holds the rows of
    // one moment (which of the two, the servers' sessions decide); on a
    // file the rows are those before it.
    Recordset beforeWrite;
    openByPage(beforeWrite, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"), slowRest);
    ASSERT_TRUE(beforeWrite.readMoreIfReady(100));
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = -1")));
    EXPECT_EQ(beforeWrite.waitsForServer(), server);
    EXPECT_EQ(beforeWrite.hasUnreadRows(), server);
    const QStringList read = walk(beforeWrite);
    ASSERT_EQ(read.size(), kParts);
    EXPECT_EQ(read.mid(0, 10), expected.mid(0, 10));
    QStringList updated = expected;
    for (QString &row : updated)
        row = row.section(QLatin1Char(' '), 0, 1) + QStringLiteral(" -1");
    const bool beforeIt = read.mid(10) == expected.mid(10);
    EXPECT_TRUE(beforeIt || (server && read.mid(10) == updated.mid(10)));

    // Let go while the server computes: no cursor is left and the session reads on.
    {
        Recordset dropped;
        openByPage(dropped, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"), slowRest);
        ASSERT_TRUE(dropped.readMoreIfReady(100));
    }
    if (server) {
        // The query asking has a portal of its own, without a name.
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_cursors WHERE name <> ''")).toInteger(), 0);
    }
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part WHERE Qty = -1")).toInteger(), kParts);
    EXPECT_TRUE(connection().beginTransaction());
    EXPECT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Qty = 0")));
    EXPECT_TRUE(connection().commitTransaction());
}

// A rest that fails, on a server found out once its answer comes: the page
// stays and the engine's own reason is told.
TEST_F(RecordsetFirstPageTest, ARestFailingWhenItsAnswerComesKeepsThePage)
{
    Recordset parts;
    openByPage(parts, 10, limited(partsQuery(), 10), QStringLiteral("PartKey"),
        QStringLiteral("SELECT PartKey, Code, Qty FROM NoSuchTable"));
    bool ok = true;
    while (ok && parts.hasUnreadRows())
        ok = parts.readMoreIfReady(100);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(parts.readFailed());
    ASSERT_FALSE(parts.errors().isEmpty());
    EXPECT_TRUE(parts.errors().first().description.contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive))
        << parts.errors().first().description.toStdString();
    EXPECT_EQ(parts.recordCount(), 10);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger(), kParts);
}
