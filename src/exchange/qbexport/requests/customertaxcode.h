#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace qb {

// A sales-tax code QuickBooks holds.
struct HeldTaxCode
{
    std::int64_t key = 0; // SalesTaxCode.PKey; 0: QuickBooks holds no code of that taxability
    QString name;
};

// The code QuickBooks holds a customer by when the customer's own code is
// `code` (0: none): that code itself when QuickBooks holds it, else the
// first code QuickBooks holds of the same taxability (a customer without a
// code is taxable here, so a taxable one), an active one first. A customer
// added to QuickBooks goes with it, and an invoice made here for him carries
// it, so that QuickBooks taxes him as he is taxed here. nullopt: the read
// failed (the connection's errors tell why).
std::optional<HeldTaxCode> heldCodeOfTaxability(tiz::db::Connection &connection, std::int64_t code);

// The code QuickBooks holds that taxes nothing (an active one first): an
// invoice that bills no tax goes with it as its customer's code, so that
// QuickBooks bills none either, where a taxable one would have QuickBooks
// tax it by its default tax item. key 0: QuickBooks holds none. nullopt:
// the read failed (the connection's errors tell why).
std::optional<HeldTaxCode> heldUntaxedCode(tiz::db::Connection &connection);

} // namespace qb
