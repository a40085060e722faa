/*
 * Checks that result columns of base tables report the schema description's spelling, defined size
 * and value kind, using Company columns and SalesTaxCode's TaxCode once the names are registered
 * and the database is built.
 */
#include "db/databasebuilder.h"
#include "db/schemanames.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using tiz::db::DataType;

// Whatever the engine reports, result columns of base tables carry the
// spelling, the defined size and the flag kind of the description.
TEST(SchemaNames, ColumnsReportTheirDescription)
{
    // Registered before any statement is prepared, so the queries below can report the
    // description's names and sizes.
    tiz::schema::SchemaNames::registerAll();
    tiz::test::TestDatabase database;
    ASSERT_TRUE(database.isReady());
    ASSERT_TRUE(tiz::schema::DatabaseBuilder(database.connection(), {}).build());
    tiz::db::Statement query = database.connection().prepare(
        QStringLiteral("SELECT CompanyName,TaxHead,Comments,DefaultEmail,BarCode FROM Company"));
    ASSERT_TRUE(query.exec());
    ASSERT_EQ(query.columnCount(), 5);
    EXPECT_EQ(query.column(0).name, QStringLiteral("CompanyName"));
    EXPECT_EQ(query.column(0).type, DataType::VarWChar);
    EXPECT_EQ(query.column(0).definedSize, 100);
    EXPECT_EQ(query.column(1).definedSize, 50);
    EXPECT_EQ(query.column(2).type, DataType::LongVarWChar);
    EXPECT_EQ(query.column(3).name, QStringLiteral("DefaultEmail"));
    // DefaultEmail is reported as a Bool and BarCode as an Integer, whatever storage type the
    // engine uses.
    EXPECT_EQ(query.column(3).kind, tiz::Value::Kind::Bool);
    EXPECT_EQ(query.column(4).kind, tiz::Value::Kind::Integer);

    tiz::db::Statement tax
        = database.connection().prepare(QStringLiteral("SELECT TaxCode FROM SalesTaxCode"));
    ASSERT_TRUE(tax.exec());
    EXPECT_EQ(tax.column(0).definedSize, 3);
}
