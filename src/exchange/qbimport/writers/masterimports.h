#pragma once

#include "exchange/qbimport/records/entryview.h"
#include "exchange/qbimport/runs/importreport.h"
#include "exchange/qbimport/runs/recordloop.h"

#include <QString>

namespace qb {
class ImportDatabase;
}

// QuickBooks customers (with their jobs), vendors and items written into the
// master tables. A record is found by ListID, then by name; its references
// are matched (and added where missing) while it is written. Each returns 1
// when it wrote a row, 0 when the record was skipped (no Name). Database
// failures are thrown (qb::ImportFailure).
namespace modQuickBooks {

int ImportCustomer(qb::ImportDatabase &db, const qb::EntryView &customer);
int ImportVendor(qb::ImportDatabase &db, const qb::EntryView &vendor);
// Groups and assemblies take their components from `components` (the
// answer's item-group lines by the item's ListID).
int ImportItem(qb::ImportDatabase &db, const qb::EntryView &item, const qb::LineIndex &components);
// Rewrites the component rows of the saved group or assembly with that ListID.
void ImportItemComponents(
    qb::ImportDatabase &db, const QString &listID, const qb::LineIndex &components);

// One query of the kind and every record of its answer, in transactions of
// up to 500 records with a savepoint per record; Stop (through the hooks)
// ends the walk and keeps what is done. Not read: the user has been told why.
qb::ImportReport ImportCustomerRecords(qb::ImportDatabase &db, const qb::RunHooks &hooks = {});
qb::ImportReport ImportVendorRecords(qb::ImportDatabase &db, const qb::RunHooks &hooks = {});
qb::ImportReport ImportItemRecords(qb::ImportDatabase &db, const qb::RunHooks &hooks = {});

// The whole chain, silently: the lists the records refer to, then every
// record of the kind.
qb::ImportReport ImportAllCustomers(qb::ImportDatabase &db, const qb::RunHooks &hooks = {});
qb::ImportReport ImportAllVendors(qb::ImportDatabase &db, const qb::RunHooks &hooks = {});
qb::ImportReport ImportAllItems(qb::ImportDatabase &db, const qb::RunHooks &hooks = {});

} // namespace modQuickBooks
