#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Installs the point of sale ("frmPOS") and its options ("frmPOSOption")
// for the main window and the invoice list. `connection` gives the open
// database.
void installPointOfSale(std::function<db::Connection *()> connection);

}  // namespace tiz::documents
