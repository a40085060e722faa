#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Registers the purchase order with the document editor.
void registerPurchaseOrderKind();

// Registers it and installs its editor ("POrder") for the document lists,
// Create New and the dashboard. `connection` gives the open database.
void installPurchaseOrderEditor(std::function<db::Connection *()> connection);

}  // namespace tiz::documents
