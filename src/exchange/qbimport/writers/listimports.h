#pragma once

#include "exchange/qbimport/runs/importreport.h"

namespace qb {
class ImportDatabase;
}

// The eight QuickBooks lists, each copied into its lookup table: an entry
// updates the row with its ListID, else the row with its name, else a new
// row. With show result the user sees the counts ("Rivirized izeziv imported
// new ..."); a query that failed shows its own error and no count.
namespace modQuickBooks {

qb::ImportReport ImportShipMethods(qb::ImportDatabase &db, bool showResult);
qb::ImportReport ImportPaymentMethods(qb::ImportDatabase &db, bool showResult);
qb::ImportReport ImportTerms(qb::ImportDatabase &db, bool showResult);
qb::ImportReport ImportSalesTaxCodes(qb::ImportDatabase &db, bool showResult);
qb::ImportReport ImportCustomerMessages(qb::ImportDatabase &db, bool showResult);
qb::ImportReport ImportCustomerTypes(qb::ImportDatabase &db, bool showResult);
qb::ImportReport ImportVendorTypes(qb::ImportDatabase &db, bool showResult);
qb::ImportReport ImportJobTypes(qb::ImportDatabase &db, bool showResult);

} // namespace modQuickBooks
