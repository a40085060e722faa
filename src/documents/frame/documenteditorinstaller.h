#pragma once

#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Installs the document editors ("Invoice", "POrder", and "InvoiceO" for
// work orders and transfers) for the document lists, Create New and the
// dashboard. `connection` gives the open database.
void installDocumentEditors(std::function<db::Connection *()> connection);

}  // namespace tiz::documents
