#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Registers the item receipt with the document editor and installs the
// editor "Receiver" for the document lists. `connection` gives the open
// database.
void installReceivingEditor(std::function<db::Connection *()> connection);

}  // namespace tiz::documents
