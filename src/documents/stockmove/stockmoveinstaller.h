#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Registers the work order and the transfer with the document editor.
void registerStockMoveKinds();

// Registers them and installs their editor ("InvoiceO") for the document
// lists, Create New and the dashboard. `connection` gives the open database.
void installStockMoveEditors(std::function<db::Connection *()> connection);

}  // namespace tiz::documents
