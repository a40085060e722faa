#include "db/databasebuilder.h"
#include "db/upgrade/presentcolumns.h"
#include "db/schema.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using tiz::schema::PresentColumns;
using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

class PresentColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
    }

    tiz::db::Connection &db() { return database.connection(); }
    bool onServer() { return db().engine() == tiz::db::Engine::Postgres; }

    void run(const QString &sql) { ASSERT_TRUE(db().execute(sql)) << sql.toStdString() << errorsOf(db()).toStdString(); }

    // The labels a query on the whole table gives its columns.
    QStringList labelsOf(const QString &table)
    {
        tiz::db::Statement query = db().prepare(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
        EXPECT_TRUE(query.isValid() && query.exec()) << table.toStdString() << errorsOf(db()).toStdString();
        QStringList names;
        for (int i = 0; i < query.columnCount(); ++i)
            names << query.column(i).name;
        return names;
    }

    TestDatabase database;
};

// One read gives every table's columns as a query on each table would:
// in the table's order and spelling, the ones of the database's own beside
// the schema's (a name quoted in its own case, a folded one, a computed
// one) and without one the database lacks.
TEST_F(PresentColumnsTest, GivesEachTableTheColumnsAQueryOnItLabels)
{
    struct Change
    {
        const char *file;
        const char *server;
    };
    const Change changes[] = {
        { "ALTER TABLE Customer ADD COLUMN \"MyOwnNote\" VARCHAR(20)",
          "ALTER TABLE Customer ADD COLUMN \"MyOwnNote\" VARCHAR(20)" },
        { "ALTER TABLE Vendor ADD COLUMN notes TEXT", "ALTER TABLE Vendor ADD COLUMN notes TEXT" },
        { "ALTER TABLE Customer ADD COLUMN Twice INTEGER GENERATED ALWAYS AS (2) VIRTUAL",
          "ALTER TABLE Customer ADD COLUMN Twice INTEGER GENERATED ALWAYS AS (2) STORED" },
        { "ALTER TABLE Invoice DROP COLUMN QbCopy", "ALTER TABLE Invoice DROP COLUMN QbCopy" },
    };
    for (const Change &change : changes)
        run(QLatin1String(onServer() ? change.server : change.file));

    const std::optional<PresentColumns> present = PresentColumns::ofSchemaTables(db());
    ASSERT_TRUE(present) << errorsOf(db()).toStdString();
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables())
        EXPECT_EQ(present->columns(table.name()), labelsOf(table.name())) << table.name().toStdString();
    EXPECT_TRUE(present->columns(QStringLiteral("CUSTOMER")).contains(QStringLiteral("MyOwnNote")));
    EXPECT_TRUE(present->has(QStringLiteral("customer"), QStringLiteral("TWICE")));
    EXPECT_TRUE(present->has(QStringLiteral("Vendor"), QStringLiteral("Notes")));
    EXPECT_TRUE(present->has(QStringLiteral("Invoice"), QStringLiteral("InvNomer")));
    EXPECT_FALSE(present->has(QStringLiteral("Invoice"), QStringLiteral("QbCopy")));
    EXPECT_FALSE(present->has(QStringLiteral("Invoice"), QStringLiteral("MyOwnNote")));
    EXPECT_TRUE(present->columns(QStringLiteral("NoSuchTable")).isEmpty());
}

// Only the tables asked for are read; one the database lacks has no columns.
TEST_F(PresentColumnsTest, ReadsOnlyTheTablesAskedFor)
{
    const std::optional<PresentColumns> present
        = PresentColumns::of(db(), { QStringLiteral("Invoice"), QStringLiteral("NoSuchTable") });
    ASSERT_TRUE(present) << errorsOf(db()).toStdString();
    EXPECT_EQ(present->columns(QStringLiteral("Invoice")), labelsOf(QStringLiteral("Invoice")));
    EXPECT_TRUE(present->columns(QStringLiteral("Customer")).isEmpty());
    EXPECT_TRUE(present->columns(QStringLiteral("NoSuchTable")).isEmpty());
    const std::optional<PresentColumns> none = PresentColumns::of(db(), {});
    ASSERT_TRUE(none) << errorsOf(db()).toStdString();
    EXPECT_TRUE(none->columns(QStringLiteral("Invoice")).isEmpty());
}

// A catalogue that cannot be read is no value, never a database without columns.
TEST_F(PresentColumnsTest, AFailedReadIsNoValue)
{
    db().close();
    EXPECT_FALSE(PresentColumns::ofSchemaTables(db()));
    EXPECT_FALSE(db().errors().isEmpty());
}

} // namespace
