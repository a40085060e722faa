// The check of a restored database, on the engine of the run: what it says
// of a company database changed in one way, and on a server how many round
// trips it takes.
#include "core/database/companydatabasecheck.h"
#include "db/databasebuilder.h"
#include "db/schema.h"
#include "platform/db/connection.h"
#include "support/testdatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

// A company database as the program builds it, with its company row.
void buildCheckedCompany(tiz::db::Connection &connection)
{
    tiz::schema::DatabaseBuilder builder(connection);
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    ASSERT_TRUE(connection.execute("INSERT INTO Company (CompanyName, TaxHead) VALUES ('Restored', '1.1.0')"))
        << errorsOf(connection).toStdString();
}

const QString kCheckRefused = QStringLiteral("The backup holds no company database of this program: ");

// A change made to a company database in each engine's SQL (none for
// the database as built), and what the check says of it.
struct CheckCase
{
    const char *name;
    const char *fileSql;
    const char *serverSql;
    QString problem;
};

const CheckCase kCheckCases[] = {
    { "as built", nullptr, nullptr, {} },
    // The open of an earlier build's database adds the column.
    { "of an earlier build", "ALTER TABLE Invoice DROP COLUMN QbCopy", "ALTER TABLE Invoice DROP COLUMN QbCopy", {} },
    { "a column missing", "ALTER TABLE Company DROP COLUMN AdminName", "ALTER TABLE Company DROP COLUMN AdminName",
      kCheckRefused + "the column Company.AdminName is missing." },
    { "a column of its own", "ALTER TABLE Customer ADD COLUMN \"MyOwnNote\" VARCHAR(20)",
      "ALTER TABLE Customer ADD COLUMN \"MyOwnNote\" VARCHAR(20)",
      kCheckRefused + "it holds what the program does not make: the column Customer.MyOwnNote." },
    { "a computed column", "ALTER TABLE Vendor ADD COLUMN \"Twice\" INTEGER GENERATED ALWAYS AS (2) VIRTUAL",
      "ALTER TABLE Vendor ADD COLUMN \"Twice\" INTEGER GENERATED ALWAYS AS (2) STORED",
      kCheckRefused + "it holds what the program does not make: the column Vendor.Twice." },
};

TEST(CompanyDatabaseCheck, NamesTheColumnsMissingAndThoseOfTheDatabasesOwn)
{
    for (const CheckCase &c : kCheckCases) {
        SCOPED_TRACE(c.name);
        TestDatabase database;
        ASSERT_TRUE(database.isReady());
        tiz::db::Connection &connection = database.connection();
        buildCheckedCompany(connection);
        const char *sql = connection.engine() == tiz::db::Engine::Postgres ? c.serverSql : c.fileSql;
        if (sql) {
            ASSERT_TRUE(connection.execute(QLatin1String(sql))) << errorsOf(connection).toStdString();
        }
        // As a restore asks it: on a session of its own.
        const std::unique_ptr<tiz::db::Connection> restored = database.openAnother();
        ASSERT_TRUE(restored && restored->isOpen());
        EXPECT_EQ(Module1::CompanyDatabaseCheck::problem(*restored), c.problem);
    }
}

// The columns of every table come in one read of the catalogue: the round
// trips stay a few however many tables the schema has.
TEST(CompanyDatabaseCheck, TakesAFewRoundTripsWhateverTheNumberOfTables)
{
    TestDatabase database;
    ASSERT_TRUE(database.isReady());
    if (database.connection().engine() != tiz::db::Engine::Postgres)
        GTEST_SKIP() << "a file has no round trips";
    buildCheckedCompany(database.connection());
    const std::unique_ptr<tiz::db::Connection> restored = database.openAnother();
    ASSERT_TRUE(restored && restored->isOpen());
    // The tables, their columns, the relations and the actors of the
    // catalogue, the company row, and the session's first look-ups of the
    // server's types and tables; a query on each table would be two a table.
    constexpr std::int64_t kMostTrips = 8;
    ASSERT_GT(tiz::schema::Schema::instance().tables().size(), 2 * kMostTrips);
    const std::int64_t before = restored->roundTrips();
    EXPECT_EQ(Module1::CompanyDatabaseCheck::problem(*restored), QString());
    EXPECT_LE(restored->roundTrips() - before, kMostTrips);
}

// On a server, what changes how the program's own statements read is named
// too: an operator, a cast or a type of the database's own, and a setting
// stored with the database. The session that checks keeps its own search
// path whatever the database's setting says.
TEST(CompanyDatabaseCheck, NamesWhatWouldChangeHowTheProgramsStatementsRead)
{
    struct Case
    {
        const char *name;
        QStringList sql;
        QString named;
    };
    const Case cases[] = {
        { "operator",
          { "CREATE FUNCTION neq(integer, integer) RETURNS boolean LANGUAGE sql AS 'SELECT $1 <> $2'",
            "CREATE OPERATOR public.= (LEFTARG = integer, RIGHTARG = integer, FUNCTION = neq)" },
          "the operator =" },
        { "cast", { "CREATE CAST (bytea AS integer) WITH INOUT" }, "the cast bytea AS integer" },
        { "type", { "CREATE TYPE mood AS ENUM ('sad')" }, "the type mood" },
        { "search path",
          { "DO $d$BEGIN EXECUTE format('ALTER DATABASE %I SET search_path = public, pg_catalog', "
            "current_database()); END$d$" },
          "the database setting search_path=public, pg_catalog" },
        { "time zone",
          { "DO $d$BEGIN EXECUTE format('ALTER DATABASE %I SET TimeZone = ''Pacific/Kiritimati''', "
            "current_database()); END$d$" },
          "the database setting TimeZone=Pacific/Kiritimati" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase database;
        ASSERT_TRUE(database.isReady());
        if (database.connection().engine() != tiz::db::Engine::Postgres)
            GTEST_SKIP() << "a file has no operators, casts or settings of its own";
        buildCheckedCompany(database.connection());
        for (const QString &sql : c.sql)
            ASSERT_TRUE(database.connection().execute(sql)) << errorsOf(database.connection()).toStdString();
        const std::unique_ptr<tiz::db::Connection> restored = database.openAnother();
        ASSERT_TRUE(restored && restored->isOpen());
        EXPECT_EQ(restored->scalar("SHOW search_path").toText(), "public");
        const QString problem = Module1::CompanyDatabaseCheck::problem(*restored);
        EXPECT_TRUE(problem.startsWith(kCheckRefused) && problem.contains(c.named)) << problem.toStdString();
    }
}

} // namespace
