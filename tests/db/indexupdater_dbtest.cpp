#include "db/databasebuilder.h"
#include "db/ddlwriter.h"
#include "db/upgrade/indexupdater.h"
#include "db/schema.h"
#include "platform/db/connection.h"
#include "platform/db/connectionlimits.h"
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

// The arriving rows of a transfer are found through an index that holds
// only the lines of transfers (Transfer is 0 on every other line, where a
// whole index misled the planner): a read of one transfer's rows that
// states "Transfer <> 0" may use it; a read of the other lines may not.
TEST_F(IndexUpdater, OneTransfersRowsAreFoundThroughThePartialIndex)
{
    const QString partial = described("ReceiverDetail", { "Transfer" });
    EXPECT_EQ(partial, QStringLiteral("ix_receiverdetail_transfer_partial"));
    EXPECT_TRUE(indexes().contains(partial));
    for (int line = 0; line < 200; ++line)
        run(QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Transfer) VALUES (1, 5, %1)")
                .arg(line % 50 == 0 ? 7 : 0));
    tiz::schema::IndexUpdater updater(db());
    ASSERT_TRUE(updater.update()) << updater.lastError().toStdString();
    if (db().engine() == tiz::db::Engine::Postgres)
        run(QStringLiteral("SET enable_seqscan = off"));  // the table is small: ask whether the index can serve

    auto plan = [this](const QString &where) {
        const QString explain = db().engine() == tiz::db::Engine::Postgres ? QStringLiteral("EXPLAIN ")
                                                                           : QStringLiteral("EXPLAIN QUERY PLAN ");
        tiz::db::Statement query
            = db().prepare(explain + QStringLiteral("SELECT RecDetKey FROM ReceiverDetail WHERE ") + where);
        EXPECT_TRUE(query.exec()) << errorsOf(db()).toStdString();
        QString text;
        while (query.next())
            for (int column = 0; column < query.columnCount(); ++column)
                text += query.value(column).toText() + QLatin1Char(' ');
        return text.toLower();
    };
    EXPECT_TRUE(plan(QStringLiteral("Transfer = 7 AND Transfer <> 0 ORDER BY RecDetKey")).contains(partial))
        << plan(QStringLiteral("Transfer = 7 AND Transfer <> 0")).toStdString();
    EXPECT_FALSE(plan(QStringLiteral("Transfer = 0")).contains(partial));

    tiz::db::Statement rows = db().prepare(
        QStringLiteral("SELECT COUNT(*) FROM ReceiverDetail WHERE Transfer = ? AND Transfer <> 0"));
    ASSERT_TRUE(rows.exec({ 7 }) && rows.next()) << errorsOf(db()).toStdString();
    EXPECT_EQ(rows.value(0).toInteger(), 4);
    if (db().engine() == tiz::db::Engine::Postgres)
        run(QStringLiteral("RESET enable_seqscan"));
}

TEST_F(IndexUpdater, NamesACoveringIndexAfterItsLeadingColumn)
{
    EXPECT_EQ(described("InvoiceDetail",
                  { "ProductKey", "Warehouse", "Status", "InvKey", "Quantity", "UnitPrice", "InvNomer" }),
        QStringLiteral("ix_invoicedetail_productkey_covering"));
    EXPECT_EQ(described("InvoiceDetail", { "OrdDetKey", "Status", "Quantity" }),
        QStringLiteral("ix_invoicedetail_orddetkey_status_quantity"));
}

// Another program holds the file (another clerk the table) while the
// indexes or statistics are brought up to date at start-up: the clerk reads
// what could not be done and the engine's words, not the statement.
TEST_F(IndexUpdater, AStepHeldUpByAnotherUserIsReportedInWordsNotAsItsStatement)
{
    const tiz::db::ConnectionLimits limits = tiz::db::ConnectionLimits::current();
    tiz::db::ConnectionLimits::set({ 300, 120 });
    auto clerk = database.openAnother();
    auto holder = database.openAnother();
    tiz::db::ConnectionLimits::set(limits);
    ASSERT_TRUE(clerk && holder);
    const bool server = db().engine() == tiz::db::Engine::Postgres;
    // On the server only a changed index makes the step run.
    if (server)
        run(QStringLiteral("DROP INDEX %1").arg(described("ReceiverDetail", { "ReceiverNomer" })));
    ASSERT_TRUE(holder->beginTransaction());
    ASSERT_TRUE(holder->execute(server ? QStringLiteral("LOCK TABLE ReceiverDetail IN ACCESS EXCLUSIVE MODE")
                                       : QStringLiteral("UPDATE Company SET CompanyName = CompanyName")))
        << errorsOf(*holder).toStdString();

    tiz::schema::IndexUpdater updater(*clerk);
    EXPECT_FALSE(updater.update());
    const QString shown = updater.lastError();
    EXPECT_TRUE(shown.startsWith(server ? QStringLiteral("The indexes of the company database could not be brought up to date;")
                                        : QStringLiteral("The statistics the company database keeps")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(server ? QStringLiteral("Another clerk is saving or changing the same record")
                                      : QStringLiteral("Another user or program is using the company file")))
        << shown.toStdString();
    for (const char *statement : { "ANALYZE", "CREATE INDEX", "PRAGMA" })
        EXPECT_FALSE(shown.contains(QLatin1String(statement))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')) || shown.contains(QLatin1Char('\t'))) << shown.toStdString();
    EXPECT_TRUE(holder->rollbackTransaction());
}

} // namespace
