// What a statement, a query read ahead and a rowset write cost in round
// trips to the server, and that the shortcuts return what the plain path
// returns. The counts are checked on PostgreSQL; on a file the same calls
// must give the same rows.

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace tiz;
using namespace tiz::db;
using tiz::test::errorsOf;
using tiz::test::TestDatabase;

namespace {

class RoundTripsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Part (PartKey %1, Code varchar(20), Price double precision)")
                .arg(connection().dialect().autoKeyType())));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (Code, Price) VALUES (?, ?)"),
                                             { Value(QStringLiteral("P-%1").arg(i)), Value(i * 1.5) }));
        // The session learns the table's column names once, on the first query.
        ASSERT_FALSE(connection().scalar(QStringLiteral("SELECT Code FROM Part WHERE PartKey = 1")).isEmpty());
        ASSERT_FALSE(connection().scalar(QStringLiteral("SELECT Price FROM Part WHERE PartKey = 1")).isEmpty());
    }
    Connection &connection() { return database.connection(); }
    bool onServer() { return connection().engine() == Engine::Postgres; }
    // The round trips `step` took (checked on the server only).
    template<typename Step>
    std::int64_t tripsOf(Step step)
    {
        const std::int64_t before = connection().roundTrips();
        step();
        return connection().roundTrips() - before;
    }
    QStringList codes(Statement &query)
    {
        QStringList result;
        while (query.next())
            result << query.value(0).toText();
        return result;
    }

    TestDatabase database;
};

// A statement run once costs one round trip whether it was prepared to be
// repeated or not; one run again is prepared then and still answers right.
TEST_F(RoundTripsTest, StatementUsedOnceCostsOneRoundTrip)
{
    const QString sql = QStringLiteral("SELECT Code FROM Part WHERE Price > ? ORDER BY PartKey");
    for (const auto use : { Connection::StatementUse::Once, Connection::StatementUse::Repeated }) {
        QStringList first;
        const std::int64_t once = tripsOf([&] {
            Statement query = connection().prepare(sql, use);
            ASSERT_TRUE(query.exec({ Value(5.0) })) << errorsOf(connection()).toStdString();
            first = codes(query);
        });
        EXPECT_EQ(first, (QStringList { "P-4", "P-5" }));
        if (onServer()) {
            EXPECT_EQ(once, 1);
        }
    }
    Statement repeated = connection().prepare(sql);
    QStringList seen;
    const std::int64_t thrice = tripsOf([&] {
        for (double price : { 0.0, 3.0, 6.0 }) {
            ASSERT_TRUE(repeated.exec({ Value(price) })) << errorsOf(connection()).toStdString();
            seen << codes(repeated).join(QLatin1Char(','));
        }
    });
    EXPECT_EQ(seen, (QStringList { "P-1,P-2,P-3,P-4,P-5", "P-3,P-4,P-5", "P-5" }));
    if (onServer()) {
        EXPECT_LE(thrice, 4);
    }
}

// Queries read ahead cost one round trip together and none when they run;
// they give the rows the plain query gives, a different value is not
// taken for them, and after a write they are read afresh.
TEST_F(RoundTripsTest, QueriesReadAheadTogether)
{
    const QString byPrice = QStringLiteral("SELECT Code FROM Part WHERE Price > ? ORDER BY PartKey");
    const QString byCode = QStringLiteral("SELECT Price FROM Part WHERE Code = ?");
    const std::int64_t ahead = tripsOf([&] {
        connection().readAhead({ { byPrice, { Value(5.0) } }, { byCode, { Value(QStringLiteral("P-2")) } } });
    });
    QStringList rows;
    Value price;
    const std::int64_t reads = tripsOf([&] {
        Statement first = connection().prepare(byPrice, Connection::StatementUse::Once);
        ASSERT_TRUE(first.exec({ Value(5.0) }));
        rows = codes(first);
        price = connection().scalar(byCode, { Value(QStringLiteral("P-2")) });
    });
    EXPECT_EQ(rows, (QStringList { "P-4", "P-5" }));
    EXPECT_DOUBLE_EQ(price.toDouble(), 3.0);
    if (onServer()) {
        EXPECT_EQ(ahead, 1);
        EXPECT_EQ(reads, 0);
    }

    // Other values are asked of the server; a write makes the rest stale.
    connection().readAhead({ { byPrice, { Value(5.0) } }, { byCode, { Value(QStringLiteral("P-2")) } } });
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-3")) }).toDouble(), 4.5);
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Price = 10 WHERE Code = ?"),
                                     { Value(QStringLiteral("P-2")) }));
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-2")) }).toDouble(), 10.0);
    Statement again = connection().prepare(byPrice, Connection::StatementUse::Once);
    ASSERT_TRUE(again.exec({ Value(5.0) }));
    EXPECT_EQ(codes(again), (QStringList { "P-2", "P-4", "P-5" }));

    // A query forgotten after it was read ahead is asked of the server
    // again; the others read with it stay.
    connection().readAhead({ { byPrice, { Value(5.0) } }, { byCode, { Value(QStringLiteral("P-2")) } } });
    connection().forgetRead({ byCode, { Value(QStringLiteral("P-2")) } });
    const std::int64_t forgotten = tripsOf([&] {
        EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-2")) }).toDouble(), 10.0);
    });
    const std::int64_t kept = tripsOf([&] {
        Statement held = connection().prepare(byPrice, Connection::StatementUse::Once);
        ASSERT_TRUE(held.exec({ Value(5.0) }));
        EXPECT_EQ(codes(held), (QStringList { "P-2", "P-4", "P-5" }));
    });
    if (onServer()) {
        EXPECT_EQ(forgotten, 1);
        EXPECT_EQ(kept, 0);
    }

    // A query that fails ahead fails when it runs, with its reason.
    connection().readAhead({ { QStringLiteral("SELECT Missing FROM Part"), {} }, { byPrice, { Value(5.0) } } });
    EXPECT_TRUE(connection().errors().isEmpty());
    Statement failing = connection().prepare(QStringLiteral("SELECT Missing FROM Part"), Connection::StatementUse::Once);
    EXPECT_FALSE(failing.isValid() && failing.exec());
    EXPECT_FALSE(connection().errors().isEmpty());
}

// A query that starts with WITH changes nothing: the results read ahead
// with it stay for the queries after it, and it is read ahead itself. A
// WITH that writes makes them stale.
TEST_F(RoundTripsTest, AQueryStartingWithWithKeepsTheReadsAhead)
{
    const QString recursive = QStringLiteral(
        "WITH RECURSIVE Step (Code, N) AS (SELECT MIN(Code), 0 FROM Part UNION ALL SELECT (SELECT MIN(Code) FROM "
        "Part WHERE Code > Step.Code), Step.N + 1 FROM Step WHERE Step.Code IS NOT NULL) "
        "SELECT Code FROM Step WHERE Code IS NOT NULL ORDER BY N");
    const QString byCode = QStringLiteral("SELECT Price FROM Part WHERE Code = ?");
    const QString byPrice = QStringLiteral("SELECT Code FROM Part WHERE Price > ? ORDER BY PartKey");
    connection().readAhead({ { byCode, { Value(QStringLiteral("P-2")) } }, { byPrice, { Value(5.0) } } });
    QStringList steps;
    Value price;
    const std::int64_t reads = tripsOf([&] {
        Statement first = connection().prepare(recursive, Connection::StatementUse::Once);
        ASSERT_TRUE(first.exec());
        steps = codes(first);
        price = connection().scalar(byCode, { Value(QStringLiteral("P-2")) });
    });
    EXPECT_EQ(steps, (QStringList { "P-1", "P-2", "P-3", "P-4", "P-5" }));
    EXPECT_DOUBLE_EQ(price.toDouble(), 3.0);
    if (onServer()) {
        EXPECT_EQ(reads, 1);  // the recursive query's own
    }

    // Recorded as a read, it goes ahead with the others.
    connection().recordReads();
    Statement recorded = connection().prepare(recursive, Connection::StatementUse::Once);
    ASSERT_TRUE(recorded.exec());
    std::vector<BatchStep> replay = connection().takeRecordedReads();
    if (onServer()) {
        ASSERT_EQ(replay.size(), 1u);
    }
    replay.push_back({ byCode, { Value(QStringLiteral("P-2")) } });
    connection().readAhead(replay);
    const std::int64_t replayed = tripsOf([&] {
        Statement again = connection().prepare(recursive, Connection::StatementUse::Once);
        ASSERT_TRUE(again.exec());
        EXPECT_EQ(codes(again).size(), 5);
        EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-2")) }).toDouble(), 3.0);
    });
    if (onServer()) {
        EXPECT_EQ(replayed, 0);
    }

    // A WITH whose part writes makes what was read ahead stale (a file has
    // no such statement).
    if (!onServer())
        return;
    connection().readAhead({ { byCode, { Value(QStringLiteral("P-2")) } }, { byPrice, { Value(5.0) } } });
    ASSERT_TRUE(connection().execute(
        QStringLiteral("WITH Changed AS (UPDATE Part SET Price = 20 WHERE Code = ? RETURNING PartKey) "
                       "SELECT COUNT(*) FROM Changed"),
        { Value(QStringLiteral("P-2")) }));
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-2")) }).toDouble(), 20.0);
}

// A rowset learns its table's columns and key once per connection, with
// the session's other metadata (the schema's names, read with its first
// query): even the first write of the session is the write alone.
TEST_F(RoundTripsTest, TableMetadataIsReadOncePerConnection)
{
    std::int64_t writes[2] = {};
    for (int round = 0; round < 2; ++round) {
        Recordset parts;
        ASSERT_TRUE(parts.open(connection(), QStringLiteral("SELECT * FROM Part ORDER BY PartKey"), {},
                               LockType::Optimistic));
        parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
        writes[round] = tripsOf([&] {
            ASSERT_TRUE(parts.setValue(QStringLiteral("Price"), Value(20.0 + round)));
            ASSERT_TRUE(parts.update()) << errorsOf(connection()).toStdString();
        });
    }
    EXPECT_DOUBLE_EQ(connection().scalar(QStringLiteral("SELECT Price FROM Part WHERE Code = 'P-1'")).toDouble(), 21.0);
    if (onServer()) {
        EXPECT_EQ(writes[0], 1);
        EXPECT_EQ(writes[1], 1);
    }

    // A column added later is seen: the schema change clears what was learnt.
    ASSERT_TRUE(connection().execute(QStringLiteral("ALTER TABLE Part ADD COLUMN Note varchar(20)")));
    Recordset parts;
    ASSERT_TRUE(parts.open(connection(), QStringLiteral("SELECT * FROM Part ORDER BY PartKey"), {},
                           LockType::Optimistic));
    parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    ASSERT_TRUE(parts.setValue(QStringLiteral("Note"), Value(QStringLiteral("noted"))));
    ASSERT_TRUE(parts.update()) << errorsOf(connection()).toStdString();
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Note FROM Part WHERE Code = 'P-1'")).toText(),
              QStringLiteral("noted"));
}

// A transaction's BEGIN travels with its first statement, a query of a
// batch waits for its caller, and reads asked for after the commit come
// with it: each write and check as on the plain path, fewer round trips.
// A savepoint and its release travel with the statements around them; a
// savepoint nothing ran after costs nothing to roll back, and one that was
// sent takes back what ran after it.
TEST_F(RoundTripsTest, SavepointsTravelWithOtherStatements)
{
    const QString byCode = QStringLiteral("SELECT Price FROM Part WHERE Code = ?");
    const QString update = QStringLiteral("UPDATE Part SET Price = ? WHERE Code = ?");
    const std::int64_t nested = tripsOf([&] {
        ASSERT_TRUE(connection().beginTransaction());
        ASSERT_TRUE(connection().execute(update, { Value(11.0), Value(QStringLiteral("P-1")) }));
        ASSERT_TRUE(connection().beginTransaction());
        std::vector<BatchStep> steps { { update, { Value(12.0), Value(QStringLiteral("P-2")) } },
                                       { update, { Value(13.0), Value(QStringLiteral("P-3")) } } };
        ASSERT_TRUE(connection().executeBatch(steps)) << errorsOf(connection()).toStdString();
        ASSERT_TRUE(connection().commitTransaction()) << errorsOf(connection()).toStdString();
        // Opened and ended with nothing in between: nothing travels.
        ASSERT_TRUE(connection().beginTransaction());
        ASSERT_TRUE(connection().commitTransaction());
        ASSERT_TRUE(connection().beginTransaction());
        EXPECT_TRUE(connection().rollbackTransaction());
        EXPECT_EQ(connection().transactionDepth(), 1);
        ASSERT_TRUE(connection().commitTransaction()) << errorsOf(connection()).toStdString();
    });
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-1")) }).toDouble(), 11.0);
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-2")) }).toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-3")) }).toDouble(), 13.0);
    if (onServer()) {
        // BEGIN with the update; the savepoint with the batch; its release
        // with the COMMIT.
        EXPECT_EQ(nested, 3);
    }

    // An inner level rolled back after it wrote takes back its write only;
    // one that failed leaves the outer level usable.
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(connection().execute(update, { Value(21.0), Value(QStringLiteral("P-1")) }));
    ASSERT_TRUE(connection().beginTransaction());
    ASSERT_TRUE(connection().execute(update, { Value(22.0), Value(QStringLiteral("P-2")) }));
    EXPECT_TRUE(connection().rollbackTransaction());
    ASSERT_TRUE(connection().beginTransaction());
    EXPECT_FALSE(connection().execute(QStringLiteral("UPDATE Missing SET Price = 1")));
    connection().rollbackTransaction();
    ASSERT_TRUE(connection().execute(update, { Value(23.0), Value(QStringLiteral("P-3")) }));
    ASSERT_TRUE(connection().commitTransaction()) << errorsOf(connection()).toStdString();
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-1")) }).toDouble(), 21.0);
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-2")) }).toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-3")) }).toDouble(), 23.0);
}

TEST_F(RoundTripsTest, TransactionsSendTheirEndsAlongWithOtherStatements)
{
    const QString byCode = QStringLiteral("SELECT Price FROM Part WHERE Code = ?");
    const QString byPrice = QStringLiteral("SELECT Code FROM Part WHERE Price > ? ORDER BY PartKey");
    const std::int64_t empty = tripsOf([&] {
        ASSERT_TRUE(connection().beginTransaction());
        ASSERT_TRUE(connection().commitTransaction());
    });
    std::vector<BatchStep> steps { { QStringLiteral("UPDATE Part SET Price = ? WHERE Code = ?"),
                                     { Value(7.5), Value(QStringLiteral("P-1")) } },
                                   { byCode, { Value(QStringLiteral("P-1")) } } };
    Value price;
    QStringList rows;
    const std::int64_t written = tripsOf([&] {
        ASSERT_TRUE(connection().beginTransaction());
        ASSERT_TRUE(connection().executeBatch(steps)) << errorsOf(connection()).toStdString();
        price = connection().scalar(byCode, { Value(QStringLiteral("P-1")) });
        connection().readAfterNextWrite({ { byPrice, { Value(5.0) } }, { byCode, { Value(QStringLiteral("P-2")) } } });
        ASSERT_TRUE(connection().commitTransaction()) << errorsOf(connection()).toStdString();
    });
    const std::int64_t after = tripsOf([&] {
        Statement query = connection().prepare(byPrice, Connection::StatementUse::Once);
        ASSERT_TRUE(query.exec({ Value(5.0) }));
        rows = codes(query);
        EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-2")) }).toDouble(), 3.0);
    });
    EXPECT_EQ(steps[0].rowsAffected, 1);
    EXPECT_DOUBLE_EQ(price.toDouble(), 7.5);
    EXPECT_EQ(rows, (QStringList { "P-1", "P-4", "P-5" }));
    if (onServer()) {
        EXPECT_EQ(empty, 0);
        EXPECT_EQ(written, 2);  // BEGIN with the batch; COMMIT with the reads
        EXPECT_EQ(after, 0);
    }

    // A rollback sends nothing that was not sent, and takes back what was.
    ASSERT_TRUE(connection().beginTransaction());
    connection().readAfterNextWrite({ { byPrice, { Value(0.0) } }, { byCode, { Value(QStringLiteral("P-1")) } } });
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Price = 99 WHERE Code = 'P-1'")));
    connection().rollbackTransaction();
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-1")) }).toDouble(), 7.5);

    // A failed statement fails the transaction as before, and its commit.
    ASSERT_TRUE(connection().beginTransaction());
    EXPECT_FALSE(connection().execute(QStringLiteral("UPDATE Missing SET Price = 1")));
    EXPECT_FALSE(connection().commitTransaction());
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_DOUBLE_EQ(connection().scalar(byCode, { Value(QStringLiteral("P-1")) }).toDouble(), 7.5);
}

// A batch save of a rowset writes its deleted, changed and new rows in one
// exchange whatever their number: the new rows come back with their keys, the
// changed ones are stored, the deleted ones are gone, and a row someone else
// changed meanwhile fails the whole save, leaving the table as it was.
TEST_F(RoundTripsTest, ABatchSaveWritesEveryRowInOneExchange)
{
    // The first save learns the table (its columns and key): the rounds after it are compared.
    QMap<int, std::int64_t> trips;
    const QStringList deleted { "P-2", "P-3", "P-4" };
    for (const int added : { 1, 3, 30 }) {
        Recordset parts;
        ASSERT_TRUE(parts.open(connection(), QStringLiteral("SELECT * FROM Part ORDER BY PartKey"), {},
                               LockType::BatchOptimistic));
        parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
        ASSERT_TRUE(parts.moveFirst());
        ASSERT_TRUE(parts.setValue(QStringLiteral("Price"), Value(40.0 + added)));
        ASSERT_TRUE(parts.moveNext());
        ASSERT_EQ(parts.value(QStringLiteral("Code")).toText(), deleted.at(trips.size()));
        ASSERT_TRUE(parts.deleteCurrent()) << errorsOf(connection()).toStdString();
        for (int i = 0; i < added; ++i) {
            ASSERT_TRUE(parts.addNew());
            ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value(QStringLiteral("N%1-%2").arg(added).arg(i))));
            ASSERT_TRUE(parts.setValue(QStringLiteral("Price"), Value(double(i))));
        }
        trips[added] = tripsOf([&] { ASSERT_TRUE(parts.updateBatch()) << errorsOf(connection()).toStdString(); });
        // The new rows hold the keys the table gave them.
        ASSERT_TRUE(parts.moveLast());
        const Value key = parts.value(QStringLiteral("PartKey"));
        ASSERT_TRUE(key.isNumber());
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Code FROM Part WHERE PartKey = ?"), { key }).toText(),
                  QStringLiteral("N%1-%2").arg(added).arg(added - 1));
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part WHERE Code LIKE ?"),
                                      { Value(QStringLiteral("N%1-%%").arg(added)) })
                      .toInteger(),
                  added);
        EXPECT_DOUBLE_EQ(connection().scalar(QStringLiteral("SELECT Price FROM Part WHERE Code = 'P-1'")).toDouble(),
                         40.0 + added);
    }
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part WHERE Code IN ('P-2', 'P-3', 'P-4')"))
                  .toInteger(),
              0);
    if (onServer()) {
        EXPECT_EQ(trips[3], trips[30]);
        EXPECT_LE(trips[30], 2);
    }

    // Another session's change meanwhile: the save fails whole.
    Recordset parts;
    ASSERT_TRUE(parts.open(connection(), QStringLiteral("SELECT * FROM Part ORDER BY PartKey"), {},
                           LockType::BatchOptimistic));
    parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    const std::int64_t before = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger();
    ASSERT_TRUE(parts.moveFirst());
    ASSERT_TRUE(parts.setValue(QStringLiteral("Price"), Value(1.25)));
    ASSERT_TRUE(parts.addNew());
    ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value(QStringLiteral("Late"))));
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Price = 2.5 WHERE Code = 'P-1'")));
    EXPECT_FALSE(parts.updateBatch());
    EXPECT_EQ(connection().errors().value(0).number, Recordset::WriteConflictError);
    EXPECT_DOUBLE_EQ(connection().scalar(QStringLiteral("SELECT Price FROM Part WHERE Code = 'P-1'")).toDouble(), 2.5);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM Part")).toInteger(), before);
}

// A row written now takes queries ahead of it in its exchange: a new row
// and a changed one each in one round trip with the query, whose rows are
// then read without another; a row someone else changed meanwhile is
// refused as by a plain write, and with no row to write the query goes
// alone.
TEST_F(RoundTripsTest, ARowWrittenNowTakesAQueryAheadInItsExchange)
{
    const QString sql = QStringLiteral("SELECT Code FROM Part WHERE Price > ? ORDER BY PartKey");
    const QList<Value> values { Value(5.0) };
    // The first write learns the table (its columns and key).
    Recordset learnt;
    ASSERT_TRUE(learnt.open(connection(), QStringLiteral("SELECT * FROM Part WHERE PartKey = 1"), {},
                            LockType::Optimistic));
    learnt.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    ASSERT_TRUE(learnt.setValue(QStringLiteral("Price"), Value(1.5)));
    ASSERT_TRUE(learnt.update()) << errorsOf(connection()).toStdString();

    Recordset parts;
    ASSERT_TRUE(parts.open(connection(), QStringLiteral("SELECT * FROM Part WHERE 1 = 0"), {}, LockType::Optimistic));
    parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
    const auto writeWithRead = [&](const char *code, double price) {
        QStringList read;
        const std::int64_t trips = tripsOf([&] {
            ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value(QLatin1String(code))));
            ASSERT_TRUE(parts.setValue(QStringLiteral("Price"), Value(price)));
            ASSERT_TRUE(parts.update({ { sql, values } })) << errorsOf(connection()).toStdString();
            Statement query = connection().prepare(sql, Connection::StatementUse::Once);
            ASSERT_TRUE(query.exec(values)) << errorsOf(connection()).toStdString();
            read = codes(query);
        });
        EXPECT_EQ(read, (QStringList { "P-4", "P-5" })) << code;
        if (onServer()) {
            EXPECT_EQ(trips, 1) << code;
        }
    };
    ASSERT_TRUE(parts.addNew());
    writeWithRead("New", 1.0);
    const Value key = parts.value(QStringLiteral("PartKey"));
    ASSERT_TRUE(key.isNumber());
    writeWithRead("Renamed", 2.0);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Code FROM Part WHERE PartKey = ?"), { key }).toText(),
              QStringLiteral("Renamed"));
    EXPECT_DOUBLE_EQ(
        connection().scalar(QStringLiteral("SELECT Price FROM Part WHERE PartKey = ?"), { key }).toDouble(), 2);

    // Someone else's change meanwhile: refused, the row as they left it.
    ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Price = 3 WHERE PartKey = ?"), { key }));
    ASSERT_TRUE(parts.setValue(QStringLiteral("Price"), Value(4.0)));
    EXPECT_FALSE(parts.update({ { sql, values } }));
    EXPECT_EQ(connection().errors().value(0).number, Recordset::WriteConflictError);
    EXPECT_DOUBLE_EQ(
        connection().scalar(QStringLiteral("SELECT Price FROM Part WHERE PartKey = ?"), { key }).toDouble(), 3);
    parts.cancelUpdate();

    // Nothing to write: the query alone.
    QStringList read;
    const std::int64_t alone = tripsOf([&] {
        ASSERT_TRUE(parts.update({ { sql, values } })) << errorsOf(connection()).toStdString();
        Statement query = connection().prepare(sql, Connection::StatementUse::Once);
        ASSERT_TRUE(query.exec(values));
        read = codes(query);
    });
    EXPECT_EQ(read, (QStringList { "P-4", "P-5" }));
    if (onServer()) {
        EXPECT_EQ(alone, 1);
    }
}

}  // namespace
