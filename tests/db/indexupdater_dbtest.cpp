#include "db/databasebuilder.h"
#include "db/ddlwriter.h"
#include "db/indexupdater.h"
#include "db/schema.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QSet>

using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

class IndexUpdater : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
    }

    tiz::db::Connection &db() { return database.connection(); }

    void run(const QString &sql) { ASSERT_TRUE(db().execute(sql)) << sql.toStdString() << errorsOf(db()).toStdString(); }

    // The schema indexes present, lower case.
    QSet<QString> indexes()
    {
        const QString sql = db().engine() == tiz::db::Engine::Postgres
            ? QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()")
            : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'");
        QSet<QString> names;
        tiz::db::Statement query = db().prepare(sql);
        EXPECT_TRUE(query.exec()) << errorsOf(db()).toStdString();
        while (query.next())
            names.insert(query.value(0).toText());
        return names;
    }

    QString described(const char *table, const QStringList &columns)
    {
        const tiz::schema::TableDef *definition = tiz::schema::Schema::instance().table(QLatin1String(table));
        return tiz::schema::DdlWriter(db().engine()).indexName(*definition, columns).toLower();
    }

    TestDatabase database;
};

// A database of an earlier build: the lone Transfer index, the narrow line
// index instead of the covering one, and no statistics.
TEST_F(IndexUpdater, BringsAnEarlierDatabaseToThisBuildsIndexes)
{
    const QString covering
        = described("ReceiverDetail", { "ProductKey", "Warehouse", "Status", "Transfer", "ToDayReceiv", "Costs" });
    run(QStringLiteral("DROP INDEX %1").arg(covering));
    run(QStringLiteral("CREATE INDEX IX_ReceiverDetail_Transfer ON ReceiverDetail (Transfer)"));
    run(QStringLiteral("CREATE INDEX IX_ReceiverDetail_ProductKey_Warehouse ON ReceiverDetail (ProductKey, Warehouse)"));
    run(QStringLiteral("CREATE INDEX Mine ON ReceiverDetail (Serial)"));
    run(QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Transfer) VALUES (1, 5, 0)"));

    tiz::schema::IndexUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 3);

    const QSet<QString> present = indexes();
    EXPECT_TRUE(present.contains(covering));
    EXPECT_FALSE(present.contains(QStringLiteral("ix_receiverdetail_transfer")));
    EXPECT_FALSE(present.contains(QStringLiteral("ix_receiverdetail_productkey_warehouse")));
    // An index the schema does not name is the user's own and stays.
    EXPECT_TRUE(present.contains(QStringLiteral("mine")));
    if (db().engine() == tiz::db::Engine::Sqlite)
        EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1")).toInteger(), 0);
    else
        EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stats WHERE tablename = 'receiverdetail'"))
                      .toInteger(),
            0);

    // Up to date: the next open changes nothing.
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    EXPECT_EQ(updater.changes(), 0);
    EXPECT_EQ(indexes(), present);
}

TEST_F(IndexUpdater, NamesACoveringIndexAfterItsLeadingColumn)
{
    EXPECT_EQ(described("InvoiceDetail",
                  { "ProductKey", "Warehouse", "Status", "InvKey", "Quantity", "UnitPrice", "InvNomer" }),
        QStringLiteral("ix_invoicedetail_productkey_covering"));
    EXPECT_EQ(described("InvoiceDetail", { "OrdDetKey", "Status", "Quantity" }),
        QStringLiteral("ix_invoicedetail_orddetkey_status_quantity"));
}

} // namespace
