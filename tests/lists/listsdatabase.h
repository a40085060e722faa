#pragma once

#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tiz::test {

// A company database with its tables, views and fixed rows on the engine of
// this test run, with helpers to fill and read it.
class ListsDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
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
    int count(const QString &sql, const QList<Value> &values = {})
    {
        return int(scalar("SELECT COUNT(*) FROM " + sql, values).toInteger());
    }
    QStringList column(const QString &sql, const QList<Value> &values = {})
    {
        QStringList result;
        db::Statement query = db().prepare(sql);
        EXPECT_TRUE(query.exec(values))
            << sql.toStdString() << ": " << db().errors().value(0).description.toStdString();
        while (query.next())
            result << query.value(0).toText();
        return result;
    }
    TestDatabase database;
};

} // namespace tiz::test

// Readable QString values in the test output.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
