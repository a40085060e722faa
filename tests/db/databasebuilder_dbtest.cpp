/*
 * Checks that a fresh test database matches the schema once the fixture's SetUp has run
 * DatabaseBuilder's createTables and then addDefaultRows. It checks every table and column, the
 * columns of an optional reference index, the fixed lookup rows and their keys, column defaults
 * and non-null flags, case-insensitive text, and dates and money read back as written. Later tests
 * rewrite the keyed default rows through DefaultRowWriter, make a write fail on a dropped table,
 * and build views on separate databases. Each test gets a new TestDatabase through the fixture's
 * member; tests that need an empty or differently built database open a second one of their own.
 */
#include "db/databasebuilder.h"
#include "db/defaults/defaultrows.h"
#include "db/defaults/defaultrowwriter.h"
#include "db/schema.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/balancewatch.h"
#include "support/referencetables.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using tiz::Value;
using namespace tiz::schema;

namespace {

class DatabaseBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        // Tables come before default rows because the rows are written into them. No view texts
        // are passed, so no views are made here.
        DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
        ASSERT_TRUE(builder.addDefaultRows()) << builder.lastError().toStdString();
    }
    tiz::db::Connection &db() { return database.connection(); }
    // The result is returned even when it is empty, which is taken as a failed query. The check
    // reports the SQL and the connection's first error, and the caller's comparison then fails as
    // well.
    Value scalar(const QString &sql, const QList<Value> &values = {})
    {
        const Value value = db().scalar(sql, values);
        EXPECT_FALSE(value.isEmpty())
            << sql.toStdString() << ": " << db().errors().value(0).description.toStdString();
        return value;
    }
    // The rows of a two-column query as "first=second" texts.
    QStringList pairs(const QString &sql)
    {
        // If exec fails, the failure is reported and the list comes back short or empty, so the
        // comparison that follows also fails.
        QStringList result;
        tiz::db::Statement query = db().prepare(sql);
        EXPECT_TRUE(query.exec());
        while (query.next())
            result << query.value(0).toText() + QLatin1Char('=') + query.value(1).toText();
        return result;
    }
    tiz::test::TestDatabase database;
};

} // namespace

// Each table is checked for its name, its column count and every column's name in position, so a
// column that was not created, or was created in another order, fails here.
TEST_F(DatabaseBuilderTest, EveryTableHasEveryColumn)
{
    const QStringList tables = db().tableNames();
    for (const TableDef &table : Schema::instance().tables()) {
        EXPECT_TRUE(tables.contains(table.name(), Qt::CaseInsensitive))
            << table.name().toStdString();
        tiz::db::Statement query
            = db().prepare(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table.name()));
        ASSERT_TRUE(query.exec()) << table.name().toStdString();
        // This is an ASSERT rather than an EXPECT because the loop below indexes table.columns()
        // by the query's column index, which is only in range when the counts match.
        ASSERT_EQ(query.columnCount(), table.columns().size()) << table.name().toStdString();
        // A name spelt two ways in different tables (PKey, Pkey) comes back
        // from the server in one spelling.
        for (int i = 0; i < query.columnCount(); ++i)
            EXPECT_EQ(query.column(i).name.toLower(), table.columns().at(i).name.toLower())
                << table.name().toStdString();
    }
}

// The reference index is an outside list of tables and columns. It is optional, so the test is
// skipped rather than failed when the file is not found.
TEST_F(DatabaseBuilderTest, EveryColumnOfTheReferenceIndexIsCreated)
{
    const tiz::test::ReferenceTables reference = tiz::test::readReferenceTables();
    if (!reference.found())
        GTEST_SKIP()
            << "No reference index of the tables at "
            << tiz::test::referenceTablesPath().toStdString()
            << " (shared/reference/tables.md beside the checkout, or TIZ_REFERENCE_TABLES)";
    // A file that is found but yields no tables would let the loop pass without checking anything,
    // so this check stops the test instead.
    ASSERT_FALSE(reference.tables.isEmpty())
        << "nothing read from " << reference.path.toStdString();
    for (const tiz::test::ReferenceTable &table : reference.tables) {
        tiz::db::Statement query
            = db().prepare(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table.name));
        ASSERT_TRUE(query.exec()) << table.name.toStdString();
        QStringList created;
        for (int i = 0; i < query.columnCount(); ++i)
            created << query.column(i).name;
        // Only columns the reference names and the database lacks count as failures; columns the
        // database has beyond the reference are allowed. Joining the names reports every missing
        // column of a table in one message.
        QStringList missing;
        for (const QString &column : table.columns)
            if (!created.contains(column, Qt::CaseInsensitive))
                missing << column;
        EXPECT_EQ(missing.join(u", ").toStdString(), "") << table.name.toStdString();
    }
}

TEST_F(DatabaseBuilderTest, FixedRowsKeepTheirKeys)
{
    QStringList kinds;
    // Builds the expected ItemType rows "1=1" through "12=12", where each row's ItemKey equals its
    // PKey.
    for (int key = 1; key <= 12; ++key)
        kinds << QStringLiteral("%1=%1").arg(key);
    EXPECT_EQ(pairs(QStringLiteral("SELECT PKey,ItemKey FROM ItemType ORDER BY PKey")), kinds);
    EXPECT_EQ(scalar(QStringLiteral("SELECT iType FROM ItemType WHERE PKey=12")).toText(),
        QStringLiteral("Inventory Assembly"));
    EXPECT_EQ(pairs(QStringLiteral("SELECT StatusCode,StatusName FROM Status ORDER BY StatusCode")),
        (QStringList { "0=Approved", "1=Rental", "2=Returned", "3=Waiting", "4=Cancel" }));
    EXPECT_EQ(
        pairs(QStringLiteral("SELECT PKey,FullName FROM Warehouse")), QStringList { "1=_Company" });
    EXPECT_EQ(pairs(QStringLiteral("SELECT PKey,JobStatus FROM JobStatus ORDER BY PKey")),
        (QStringList {
            "1=None", "2=Pending", "3=Awarded", "4=In progress", "5=Closed", "6=Not awarded" }));
    // LastNum holds the program's counters in one row, so exactly one row is expected.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LastNum")).toInteger(), 1);
    EXPECT_EQ(pairs(QStringLiteral("SELECT TaxCode,Taxable FROM SalesTaxCode ORDER BY PKey")),
        (QStringList { "Tax=True", "Non=False" }));
    EXPECT_EQ(
        pairs(QStringLiteral("SELECT PaymentTerm,StdDueDays FROM PaymentTerms ORDER BY PKey")),
        (QStringList { "1% 10 Net 30=30", "2% 10 Net 30=30", "Due on receipt=0", "Net 15=15",
            "Net 30=30", "Net 60=60" }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Comments")).toInteger(), 6);
    EXPECT_EQ(pairs(QStringLiteral("SELECT CustomerType,FullName FROM CustomerType ORDER BY PKey")),
        (QStringList {
            "Commercial=Commercial", "NonProfit=NonProfit", "Residential=Residential" }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM JobType")).toInteger(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentMethod")).toInteger(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ShipMethod")).toInteger(), 5);
}

// The default rows are written with explicit keys, so key numbering has to carry on after them.
// Warehouse holds one fixed row (key 1), so the next insert gets 2; JobStatus holds six, so the
// next gets 7.
TEST_F(DatabaseBuilderTest, NumberingGoesOnAfterTheFixedKeys)
{
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO Warehouse (FullName) VALUES (?)"), { Value("Back room") }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PKey FROM Warehouse WHERE FullName=?"),
                  { Value("Back room") })
                  .toInteger(),
        2);
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO JobStatus (JobStatus) VALUES (?)"), { Value("Later") }));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT PKey FROM JobStatus WHERE JobStatus=?"), { Value("Later") })
            .toInteger(),
        7);
}

TEST_F(DatabaseBuilderTest, RowsOfInsertsTakeTheDefaultsTheViewsNeed)
{
    // Only CompanyNomer is given, so DefaultEmail (0) and BarCode (2) must come from the column
    // defaults.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Company (CompanyNomer) VALUES ('01')")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DefaultEmail FROM Company")).toInteger(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BarCode FROM Company")).toInteger(), 2);
    ASSERT_TRUE(
        db().execute(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer) VALUES ('0000001')")));
    // InvKey and Status default to 0 while Serial stays Null, which shows that only some columns
    // carry a default.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvKey FROM InvoiceDetail")).toInteger(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Status FROM InvoiceDetail")).toInteger(), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Serial FROM InvoiceDetail")).isNull());
    // Line Taxable is the text Y/N, not the flag of the tax codes.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE InvoiceDetail SET Taxable='Y'")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Taxable FROM InvoiceDetail")), Value("Y"));
    ASSERT_TRUE(
        db().execute(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer) VALUES ('m')")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Transfer FROM ReceiverDetail")).toInteger(), 0);
    // Flags and the transfer mark are never Null.
    EXPECT_FALSE(db().execute(QStringLiteral("INSERT INTO Product (HoldSales) VALUES (NULL)")));
    EXPECT_FALSE(
        db().execute(QStringLiteral("INSERT INTO ReceiverDetail (Transfer) VALUES (NULL)")));
}

TEST_F(DatabaseBuilderTest, TextComparesWithoutRegardToCase)
{
    // '_COMPANY' finds the default '_Company' row, and 'inventory%' matches two of the twelve
    // ItemType names.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT PKey FROM Warehouse WHERE FullName='_COMPANY'")).toInteger(),
        1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ItemType WHERE iType LIKE 'inventory%'"))
                  .toInteger(),
        2);
}

TEST_F(DatabaseBuilderTest, DatesAndMoneyRoundTrip)
{
    // The date is bound as a QDate and read back as a date-time, then compared by its date part.
    // Money is compared with EXPECT_DOUBLE_EQ, so 15.98 must read back as that exact double.
    const QDate day(2026, 12, 12);
    const tiz::test::FixtureWrites fixture; // a row of the test's own, no document's save
    ASSERT_TRUE(
        db().execute(QStringLiteral("INSERT INTO Invoice (InvNomer,Date,Total) VALUES (?,?,?)"),
            { Value("0000001"), Value(day), Value(15.98) }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Date FROM Invoice")).toDateTime().date(), day);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice")).toDouble(), 15.98);
    // The bound date must compare equal to the stored one, so a filter on Date finds the row it
    // was written with.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE Date>=?"), { Value(day) })
                  .toInteger(),
        1);
}

TEST_F(DatabaseBuilderTest, KeyedDefaultRowsAreRewrittenNotDoubled)
{
    // One keyed row is changed and another deleted, so the rewrite has both a row to restore and a
    // row to add back.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE ItemType SET iType='Changed' WHERE PKey=3")));
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM Status WHERE StatusCode=4")));
    DefaultRowWriter writer(db());
    // Only the sets whose mode is not Append are written, so the check covers keyed sets alone.
    QList<DefaultRowSet> keyed;
    for (const DefaultRowSet &set : DefaultRows::lookups())
        if (set.mode != DefaultRowSet::Mode::Append)
            keyed << set;
    ASSERT_TRUE(writer.write(keyed)) << writer.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT iType FROM ItemType WHERE PKey=3")).toText(),
        QStringLiteral("Non-Inventory Part"));
    // The counts match those after the first write (ItemType 12, Status 5 with code 4 back,
    // Warehouse 1, LastNum 1), so nothing was doubled.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ItemType")).toInteger(), 12);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Status")).toInteger(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Warehouse")).toInteger(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LastNum")).toInteger(), 1);
}

TEST_F(DatabaseBuilderTest, AFailingRowLeavesNoDefaultRows)
{
    // A second database with tables but no rows, so the failing write is the only thing that could
    // have put rows there.
    tiz::test::TestDatabase empty;
    ASSERT_TRUE(empty.isReady());
    DatabaseBuilder builder(empty.connection(), {});
    ASSERT_TRUE(builder.createTables());
    // With ShipMethod gone, writing its set must fail, and the error text starts with the table's
    // name.
    ASSERT_TRUE(empty.connection().execute(QStringLiteral("DROP TABLE ShipMethod")));
    DefaultRowWriter writer(empty.connection());
    EXPECT_FALSE(writer.write(DefaultRows::lookups()));
    EXPECT_TRUE(writer.lastError().startsWith(QStringLiteral("ShipMethod: ")))
        << writer.lastError().toStdString();
    // ItemType stays empty, so rows of other sets don't remain after the failure.
    EXPECT_EQ(
        empty.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemType")).toInteger(), 0);
}

TEST_F(DatabaseBuilderTest, ViewsAreCreatedInOrderOrNotAtAll)
{
    tiz::test::TestDatabase other;
    ASSERT_TRUE(other.isReady());
    // SecondView reads from FirstView, so the views only build when they are created in list
    // order.
    const QList<ModuleSQL::ViewText> views = {
        { QStringLiteral("FirstView"),
            QStringLiteral("CREATE VIEW FirstView AS SELECT PKey, FullName FROM Warehouse") },
        { QStringLiteral("SecondView"),
            QStringLiteral("CREATE VIEW SecondView AS SELECT FullName FROM FirstView") },
    };
    DatabaseBuilder builder(other.connection(), views);
    ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
    // '_Company' comes from the default Warehouse row, so build() here also wrote default rows
    // before the views read them.
    EXPECT_EQ(other.connection().scalar(QStringLiteral("SELECT FullName FROM SecondView")).toText(),
        QStringLiteral("_Company"));

    tiz::test::TestDatabase broken;
    ASSERT_TRUE(broken.isReady());
    // A valid view is followed by one with broken SQL.
    DatabaseBuilder failing(broken.connection(),
        { views.at(0), { QStringLiteral("Bad"), QStringLiteral("CREATE VIEW Bad AS SELEC 1") } });
    ASSERT_TRUE(failing.createTables());
    EXPECT_FALSE(failing.createViews());
    EXPECT_FALSE(failing.lastError().isEmpty());
    // No view is left afterwards, not even the valid first one, so a failed createViews leaves no
    // views behind.
    EXPECT_TRUE(broken.connection().viewNames().isEmpty());
}
