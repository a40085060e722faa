#include "core/connection/rememberedreads.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <stdexcept>

using tiz::Value;
using tiz::core::RememberedReads;

namespace {

class RememberedReadsDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        ASSERT_TRUE(db().execute(QStringLiteral("CREATE TABLE Pet (PKey INTEGER PRIMARY KEY, Name TEXT)")));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Pet (PKey, Name) VALUES (1, 'Rex'), (2, 'Tom')")));
    }
    tiz::db::Connection &db() { return database.connection(); }
    QString nameOf(int key)
    {
        tiz::db::Recordset pet;
        EXPECT_TRUE(pet.open(db(), QStringLiteral("SELECT Name FROM Pet WHERE PKey = ?"), { Value(key) }));
        return pet.isEOF() ? QString() : pet.value(0).toText();
    }

    tiz::test::TestDatabase database;
};

// On a server the queries a step ran are kept with their values and, sent
// ahead at the next step, give what the table holds then; a file keeps none.
TEST_F(RememberedReadsDbTest, AStepsQueriesAreReadAheadFreshNextTime)
{
    const std::vector<tiz::db::BatchStep> reads = RememberedReads::during(db(), [this] {
        EXPECT_EQ(nameOf(1), QStringLiteral("Rex"));
        EXPECT_EQ(nameOf(2), QStringLiteral("Tom"));
    });
    RememberedReads::remember(QStringLiteral("Pets Test"), reads);
    if (!tiz::test::onPostgres()) {
        EXPECT_TRUE(reads.empty());
        return;
    }
    ASSERT_EQ(reads.size(), 2u);
    ASSERT_EQ(reads[1].values.size(), 1);
    EXPECT_EQ(reads[1].values[0].toInteger(), 2);
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Pet SET Name = 'Max' WHERE PKey = 2")));
    // The name is spelt in another case: names are not case-sensitive.
    db().readAhead(RememberedReads::of(QStringLiteral("pets test")));
    EXPECT_EQ(nameOf(2), QStringLiteral("Max"));
    EXPECT_EQ(nameOf(1), QStringLiteral("Rex"));
}

// A step that fails ends the recording: what runs after it is not kept.
TEST_F(RememberedReadsDbTest, AFailingStepEndsTheRecording)
{
    EXPECT_THROW(RememberedReads::during(db(),
                                         [this] {
                                             nameOf(1);
                                             throw std::runtime_error("refused");
                                         }),
                 std::runtime_error);
    nameOf(2);
    EXPECT_TRUE(db().takeRecordedReads().empty());
}

// A step that read row by row is not replayed: its reads are dropped.
TEST_F(RememberedReadsDbTest, ALoadOfManyQueriesIsNotReplayed)
{
    std::vector<tiz::db::BatchStep> many(65, { QStringLiteral("SELECT 1"), {} });
    RememberedReads::remember(QStringLiteral("many"), many);
    EXPECT_TRUE(RememberedReads::of(QStringLiteral("many")).empty());
    many.resize(64);
    RememberedReads::remember(QStringLiteral("many"), many);
    EXPECT_EQ(RememberedReads::of(QStringLiteral("many")).size(), 64u);
    EXPECT_TRUE(RememberedReads::of(QStringLiteral("never remembered")).empty());
}

// A query stated by the code and run by the last load as well is sent once;
// the same text with other values is another query. A session that has
// loaded nothing knows no name.
TEST_F(RememberedReadsDbTest, AQueryIsAppendedOnceAndForgottenWithTheSession)
{
    const tiz::db::BatchStep pet { QStringLiteral("SELECT Name FROM Pet WHERE PKey = ?"), { Value(1) } };
    std::vector<tiz::db::BatchStep> reads { pet };
    RememberedReads::append(reads, { pet, { pet.sql, { Value(2) } }, pet });
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1].values, QList<Value> { Value(2) });

    RememberedReads::remember(QStringLiteral("pets"), reads);
    RememberedReads::forgetAll();
    EXPECT_TRUE(RememberedReads::of(QStringLiteral("pets")).empty());
}

}  // namespace
