#pragma once

#include <QString>
#include <cstdint>
#include <functional>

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

// The customers QuickBooks is known to hold, by full name, for a run that
// has read them; the adds enter each customer they add.
struct HeldCustomers
{
    std::function<bool(const QString &fullName)> holds;
    std::function<void(const QString &fullName)> enter;
};

// As AddCustomer, but a job whose parent QuickBooks does not hold is not
// sent, as QuickBooks would refuse it: the run's report says why.
bool AddCustomer(tiz::db::Connection &connection, std::int32_t customerKey, const HeldCustomers &held);

// As that, adding first each parent up the job's chain that QuickBooks
// lacks, the topmost first.
bool AddCustomerWithParents(tiz::db::Connection &connection, std::int32_t customerKey, const HeldCustomers &held);

} // namespace modQuickBooks
