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

    // A query that fails ahead fails when it runs, with its reason.
    connection().readAhead({ { QStringLiteral("SELECT Missing FROM Part"), {} }, { byPrice, { Value(5.0) } } });
    EXPECT_TRUE(connection().errors().isEmpty());
    Statement failing = connection().prepare(QStringLiteral("SELECT Missing FROM Part"), Connection::StatementUse::Once);
    EXPECT_FALSE(failing.isValid() && failing.exec());
    EXPECT_FALSE(connection().errors().isEmpty());
}

// A rowset learns its table's columns and key once per connection: the
// second write of the session is the write alone.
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
        EXPECT_GT(writes[0], writes[1]);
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

}  // namespace
