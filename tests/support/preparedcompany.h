#pragma once

#include "support/testdatabase.h"

namespace tiz::test {

// The company database a test program builds once on its run's engine, its
// connection closed: the tables with their fixed rows, and the views when
// asked for. A test takes a copy of it (TestDatabase(&preparedCompany(…)))
// where building them again for every test would cost most of its time.
// Dropped when the program ends.
const TestDatabase &preparedCompany(bool withViews);

}  // namespace tiz::test
