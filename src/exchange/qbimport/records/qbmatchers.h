#pragma once

#include <QString>
#include <cstdint>

namespace qb {
class ImportDatabase;
}

// Turning a QuickBooks reference (its ListID and its name, as a rule the full
// name) into the key of the local row that stands for the entry: by ListID,
// then by name, re-pointing or adding the row so that the next import finds
// it by ListID at once. 0 means the reference points at nothing. A blank
// ListID never matches; an empty name makes the call a pure lookup by ListID.
// Names are cut to their columns before they are compared or stored.
// Database failures are thrown (qb::ImportFailure).
namespace Module1 {

std::int32_t MatchQbCustomer(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbVendor(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbProduct(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbLocation(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbTerms(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbSalesTaxCode(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbCustomerType(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbVendorType(qb::ImportDatabase &db, const QString &listID, const QString &name);
std::int32_t MatchQbJobType(qb::ImportDatabase &db, const QString &listID, const QString &name);

// The product of a document line: a line carries only the last segment of
// the item's name, so a hit by ListID never renames the product.
std::int32_t MatchQbLineProduct(qb::ImportDatabase &db, const QString &listID, const QString &name);

// The JobStatus row with exactly that text (added when missing); 0 for an
// empty text. The first argument is not used.
std::int32_t GetOrAddJobStatus(qb::ImportDatabase &db, const QString &unused, const QString &name);
// The ProdType of the item with that ListID; 0 when none or the ListID is blank.
std::int32_t GetProductTypeByListID(qb::ImportDatabase &db, const QString &listID);
// The text as the column stores it: cut to the column's declared size; an
// empty text stays the empty string.
QString SetFieldText(const QString &table, const QString &column, const QString &text);

} // namespace Module1
