#pragma once

namespace tiz::db {
class Connection;
}

namespace Module1 {

// Writes the names of the twelve item kinds into ItemType: the existing rows
// in key order get the names in order, missing rows are added. All or
// nothing; False (with the connection's errors()) on failure.
bool WriteItemTypeNames(tiz::db::Connection &connection);

}  // namespace Module1
