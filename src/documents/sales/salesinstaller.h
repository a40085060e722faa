#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Registers the sales kinds (invoice, sales receipt, estimate, sales order)
// with the document editor.
void registerSalesKinds();

// Registers them and installs their editor ("Invoice") for the document
// lists, Create New and the dashboard. `connection` gives the open database.
void installSalesEditors(std::function<db::Connection *()> connection);

}  // namespace tiz::documents
