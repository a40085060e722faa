#pragma once

#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/balancewatch.h"
#include "support/preparedcompany.h"
#include "support/testdatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tiz::test {

// A company database on the engine of this test run: its tables and fixed
// rows, and the views where the test needs them, with small helpers to fill
// and read it.
class CompanyDatabaseTest : public ::testing::Test
{
protected:
    enum class Views { Without, With };
    // Each test takes a copy of the company the program built once
    // (preparedCompany): the same tables, views and rows as a build gives,
    // at a fraction of the cost.
    explicit CompanyDatabaseTest(Views views = Views::Without) : database(&preparedCompany(views == Views::With)) {}

    void SetUp() override { ASSERT_TRUE(database.isReady()); }
    db::Connection &db() { return database.connection(); }
    // The test's own rows (the watch of balance writers leaves them be).
    void run(const QString &sql, const QList<Value> &values = {})
    {
        const FixtureWrites fixture;
        ASSERT_TRUE(db().execute(sql, values))
            << sql.toStdString() << ": " << db().errors().value(0).description.toStdString();
    }
    Value scalar(const QString &sql, const QList<Value> &values = {}) { return db().scalar(sql, values); }
    // The rows of a table, or of "table WHERE …" with its values.
    int count(const QString &from, const QList<Value> &values = {})
    {
        return int(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from, values).toInteger());
    }
    // Runs an INSERT and answers the highest key of the table (the new row's).
    std::int64_t insert(const QString &sql, const QList<Value> &values, const QString &table,
                        const QString &key)
    {
        const FixtureWrites fixture;
        EXPECT_TRUE(db().execute(sql, values))
            << sql.toStdString() << ": " << db().errors().value(0).description.toStdString();
        return scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table)).toInteger();
    }
    // The first column of every row.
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

}  // namespace tiz::test
