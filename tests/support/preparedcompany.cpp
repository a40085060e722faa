/*
 * Builds each prepared company, with views and without, at most once per test program and keeps it
 * until the application ends so that tests can copy it.
 */
#include "support/preparedcompany.h"

#include "db/databasebuilder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace tiz::test {

namespace {

std::unique_ptr<TestDatabase> build(bool withViews)
{
    auto database = std::make_unique<TestDatabase>();
    // A database that is not ready is still stored and returned, so later calls do not build it
    // again.
    if (!database->isReady())
        return database;
    if (withViews) {
        schema::DatabaseBuilder builder(database->connection());
        EXPECT_TRUE(builder.build()) << "the prepared company: " << builder.lastError().toStdString();
    } else {
        schema::DatabaseBuilder builder(database->connection(), {});
        EXPECT_TRUE(builder.createTables() && builder.addDefaultRows())
            << "the prepared company: " << builder.lastError().toStdString();
    }
    database->closeForCopies();
    return database;
}

// Without views and with them.
std::unique_ptr<TestDatabase> prepared[2];

// Dropped while the program's application still stands, as the tests' own
// databases are: the connections need it.
void dropPrepared()
{
    for (std::unique_ptr<TestDatabase> &database : prepared)
        database.reset();
}

}  // namespace

const TestDatabase &preparedCompany(bool withViews)
{
    std::unique_ptr<TestDatabase> &database = prepared[withViews ? 1 : 0];
    if (!database) {
        // Registered only before the first build, so one routine drops both slots.
        if (!prepared[0] && !prepared[1])
            qAddPostRoutine(dropPrepared);
        database = build(withViews);
    }
    return *database;
}

}  // namespace tiz::test
