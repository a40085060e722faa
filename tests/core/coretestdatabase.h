#pragma once

#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tiz::test {

// An empty company database (tables and fixed rows, no views) on the engine of
// this test run, with small helpers to fill and read it.
class CoreDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(db(), {});
        ASSERT_TRUE(builder.createTables()) << builder.lastError().toStdString();
        ASSERT_TRUE(builder.addDefaultRows()) << builder.lastError().toStdString();
    }
    db::Connection &db() { return database.connection(); }
    void run(const QString &sql, const QList<Value> &values = {})
    {
        ASSERT_TRUE(db().execute(sql, values))
            << sql.toStdString() << ": " << db().errors().value(0).description.toStdString();
    }
    Value scalar(const QString &sql, const QList<Value> &values = {})
    {
        return db().scalar(sql, values);
    }
    int count(const QString &table) { return int(scalar("SELECT COUNT(*) FROM " + table).toInteger()); }
    // The first column of every row.
    QStringList column(const QString &sql, const QList<Value> &values = {})
    {
        QStringList result;
        db::Statement query = db().prepare(sql);
        EXPECT_TRUE(query.exec(values)) << sql.toStdString();
        while (query.next())
            result << query.value(0).toText();
        return result;
    }
    TestDatabase database;
};

}  // namespace tiz::test
