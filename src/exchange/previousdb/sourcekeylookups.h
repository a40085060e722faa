#pragma once

#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

// The rows that the takeover of a sibling edition's database copies carry,
// in UserKey, the key they had in that database. These lookups translate
// such a source key into the key the row has here.
//
// Each gives 0 for a key below 1 (without a query) and when no row carries
// the key; the first row the query returns when several do; no value when
// the query fails (the reason is in the connection's errors).
namespace tiz::previousdb {

std::optional<std::int32_t> FindCustomerKey(tiz::db::Connection &connection, std::int64_t sourceKey);
std::optional<std::int32_t> FindVendorKey(tiz::db::Connection &connection, std::int64_t sourceKey);
std::optional<std::int32_t> FindProductKey(tiz::db::Connection &connection, std::int64_t sourceKey);
std::optional<std::int32_t> FindSOrderKey(tiz::db::Connection &connection, std::int64_t sourceKey);
std::optional<std::int32_t> FindPOrderKey(tiz::db::Connection &connection, std::int64_t sourceKey);
std::optional<std::int32_t> FindInvoiceKey(tiz::db::Connection &connection, std::int64_t sourceKey);
std::optional<std::int32_t> FindReceiverKey(tiz::db::Connection &connection, std::int64_t sourceKey);

} // namespace tiz::previousdb
