#pragma once

#include "platform/db/connection.h"
#include "support/balancewatch.h"
#include "support/companygenerator.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

namespace tiz::test {

// A suite on a company generated at a tenth of the full size (10,000 items,
// 200,000 invoice lines with work orders, transfers, cancelled and
// status-less documents), built once for the run's engine.
class GeneratedCompanyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase;
        ASSERT_TRUE(database->isReady());
        bench::CompanyGenerator generator(database->connection(), bench::CompanySize::tenth());
        // The generator's documents are the suite's own rows, their totals
        // and balances set by its own statements.
        const FixtureWrites fixture;
        ASSERT_TRUE(generator.build()) << generator.lastError().toStdString();
    }

    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    static db::Connection &connection() { return database->connection(); }

    static inline TestDatabase *database = nullptr;
};

} // namespace tiz::test
