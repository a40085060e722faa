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

// The code QuickBooks taxes a customer's invoice by where the invoice names
// none: for a customer QuickBooks holds (`held`), his own `code`, else the
// company's default code (QuickBooks taxes a customer without a code, so its
// first taxable code, as heldCodeOfTaxability(0) gives it); for one it does
// not hold yet, the code it will hold him by (heldCodeOfTaxability). key 0:
// QuickBooks holds no such code. nullopt: the read failed.
std::optional<HeldTaxCode> customerCodeQuickBooksApplies(tiz::db::Connection &connection, bool held,
    std::int64_t code);

// customerCodeQuickBooksApplies as an SQL expression giving the code's key
// (0: none), of a customer QuickBooks holds where `held` is true (an SQL
// condition) whose code is `own` (an SQL expression, 0 for none): the one
// rule every reader of it shares.
QString customerCodeSql(const QString &held, const QString &own);
// The expression for the customer of a bound key (a row of Customer; none
// gives no code), as invoiceCodeQuickBooksApplies reads it.
QString invoiceCustomerCodeSql();

// The code QuickBooks taxes an invoice by: the one it carries
// (`invoiceCode` > 0), else its customer's as customerCodeQuickBooksApplies
// gives it (an invoice stored without one, or copied without one). 0 for an
// invoice of no customer. The editor, the register and the export judge an
// invoice by it. nullopt: the read failed (the connection's errors tell why).
std::optional<std::int64_t> invoiceCodeQuickBooksApplies(tiz::db::Connection &connection, std::int64_t invoiceCode,
    std::int64_t customer);

// The code QuickBooks holds that taxes nothing (an active one first): an
// invoice that bills no tax goes with it as its customer's code, so that
// QuickBooks bills none either, where a taxable one would have QuickBooks
// tax it by its default tax item. key 0: QuickBooks holds none. nullopt:
// the read failed (the connection's errors tell why).
std::optional<HeldTaxCode> heldUntaxedCode(tiz::db::Connection &connection);

} // namespace qb
