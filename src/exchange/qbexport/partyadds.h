#pragma once

#include <cstdint>

namespace tiz::db {
class Connection;
}

// Adding a local customer or vendor to QuickBooks.
namespace modQuickBooks {

// Sends the add request built from the Customer (Vendor) row with that key
// and stores the ListID QuickBooks answers in the row. True when QuickBooks
// took it (a warning is shown first); False for no row (nothing sent), a
// request that could not be sent, an answer that could not be read, a
// refusal (shown) or a ListID that could not be stored (shown). A row that
// cannot be read throws qb::ExportFailure.
bool AddCustomer(tiz::db::Connection &connection, std::int32_t customerKey);
bool AddVendor(tiz::db::Connection &connection, std::int32_t vendorKey);

} // namespace modQuickBooks
