#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

// Single-purpose queries that turn a key into the name to show or a typed
// text into a key. A key of 0 or below, or a blank text, runs no query. A
// failed query is never read as "not found": the result is empty (no value)
// and the connection's errors() tell why.
namespace Module1 {

std::optional<QString> GetProductName(tiz::db::Connection &connection, std::int32_t productKey);
std::optional<QString> GetProductCode(tiz::db::Connection &connection, std::int32_t productKey);
std::optional<QString> GetProductDescription(tiz::db::Connection &connection, std::int32_t productKey);
std::optional<double> GetSalesPrice(tiz::db::Connection &connection, std::int32_t productKey);
// "Y" when the item's TaxPO flag is set, "N" otherwise (also for no row); the
// empty text for a key below 1.
std::optional<QString> GetProductTaxPO(tiz::db::Connection &connection, std::int32_t productKey);
std::optional<QString> GetVendorName(tiz::db::Connection &connection, std::int32_t vendorKey);
std::optional<QString> GetCustomerName(tiz::db::Connection &connection, std::int32_t customerKey);
std::optional<QString> GetLocationName(tiz::db::Connection &connection, std::int32_t locationKey);
std::optional<QString> GetTermsName(tiz::db::Connection &connection, std::int32_t key);
std::optional<QString> GetShipViaName(tiz::db::Connection &connection, std::int32_t key);
std::optional<QString> GetPaymentMethodName(tiz::db::Connection &connection, std::int32_t key);
std::optional<QString> GetTaxCodeName(tiz::db::Connection &connection, std::int32_t key);
std::optional<QString> GetVendorTypeName(tiz::db::Connection &connection, std::int32_t key);
std::optional<QString> GetCustomerTypeName(tiz::db::Connection &connection, std::int32_t key);

// Keys by full name (or terms by name, customers by number); 0 for none.
std::optional<std::int32_t> GetProductKey(tiz::db::Connection &connection, const QString &fullName);
std::optional<std::int32_t> GetVendorKey(tiz::db::Connection &connection, const QString &fullName);
std::optional<std::int32_t> GetLocationKey(tiz::db::Connection &connection, const QString &fullName);
std::optional<std::int32_t> GetTermsKey(tiz::db::Connection &connection, const QString &paymentTerm);
std::optional<std::int32_t> GetCustomerKeyByNumber(tiz::db::Connection &connection, const QString &customerNumber);
std::optional<std::int32_t> GetVendorTypeKey(tiz::db::Connection &connection, const QString &fullName);
std::optional<std::int32_t> GetCustomerTypeKey(tiz::db::Connection &connection, const QString &fullName);

// The full name of the item with this bar code; its sales description and
// key go to the outputs. No item: the empty text, outputs unchanged.
std::optional<QString> FindProductByCode(tiz::db::Connection &connection, const QString &code,
                                         QString &description, std::int32_t &productKey);

// The customer (or vendor) key on a document header of the kind "Invoice",
// "SOrder", "POrder", "Receiver", "Payment" or "PaymentVen"; -1 for any other
// kind, no row, Null and failures.
std::int32_t GetDocumentParty(tiz::db::Connection &connection, const QString &kind, std::int32_t documentKey);

// The code when no item uses it, else the code followed by 1, 2 ... whichever
// is free first.
std::optional<QString> UniqueProductCode(tiz::db::Connection &connection, const QString &code);

// Writes the three prices (and the sales description when it is not empty)
// of an item; False when there is no such item or the write fails (the
// provider errors are shown).
bool UpdateProductPrices(tiz::db::Connection &connection, std::int32_t productKey, double cost,
                         double listPrice, double salesPrice, const QString &description);

}  // namespace Module1
