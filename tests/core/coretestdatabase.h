#pragma once

#include "support/companydatabasetest.h"

namespace tiz::test {

// An empty company database (tables and fixed rows, no views).
class CoreDatabaseTest : public CompanyDatabaseTest
{
};

}  // namespace tiz::test
