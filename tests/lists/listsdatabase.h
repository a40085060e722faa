#pragma once

#include "support/qstringprinter.h"
#include "support/companydatabasetest.h"

namespace tiz::test {

// A company database with its tables, views and fixed rows.
class ListsDatabaseTest : public CompanyDatabaseTest
{
protected:
    ListsDatabaseTest() : CompanyDatabaseTest(Views::With) {}
};

} // namespace tiz::test

