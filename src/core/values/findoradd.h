#pragma once

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

// Find-or-add of master data typed into a combo box: the key of the row with
// that (trimmed) name, the row added first when there is none. Failures show
// the provider errors and give 0.
namespace Module1 {

std::int32_t GetOrAddVendor(tiz::db::Connection &connection, const QString &name);
std::int32_t GetOrAddCustomer(tiz::db::Connection &connection, const QString &name);
std::int32_t GetOrAddLocation(tiz::db::Connection &connection, const QString &name);
// A new item gets the trimmed code as item name and full name, the name as
// sales and purchase description, the cost and the item kind.
std::int32_t GetOrAddProduct(tiz::db::Connection &connection, const QString &code, const QString &name,
                             double cost, std::int32_t itemKind);
// Trim the caller's text in place; 0 for a blank text.
std::int32_t GetOrAddTerms(tiz::db::Connection &connection, QString &paymentTerm);
std::int32_t GetOrAddPaymentMethod(tiz::db::Connection &connection, QString &paymentMethod);

}  // namespace Module1
