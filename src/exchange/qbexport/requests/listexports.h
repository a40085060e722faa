#pragma once

namespace tiz::db {
class Connection;
}

// The lists customers, vendors and items refer to, brought into QuickBooks:
// every active local entry QuickBooks lacks (compared trimmed and ignoring
// case) is added. When QuickBooks' list cannot be asked for or read, one
// message names the list and nothing is added, since adding blind would
// duplicate entries. A local list that cannot be read throws
// qb::ExportFailure.
namespace modQuickBooks {

void ExportPaymentMethods(tiz::db::Connection &connection);
void ExportCustomerTypes(tiz::db::Connection &connection);
void ExportVendorTypes(tiz::db::Connection &connection);
void ExportSalesTaxCodes(tiz::db::Connection &connection);

} // namespace modQuickBooks
