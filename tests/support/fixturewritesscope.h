#pragma once

namespace tiz::test {

// Whether this thread writes inside a FixtureWrites scope now (the watches
// of balance writers leave such rows be).
bool fixtureWritesActive();

}  // namespace tiz::test
