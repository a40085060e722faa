/*
 * Looks up the key a row has in the open database from the key it had in the source database,
 * which the copied row keeps in UserKey. One query shape serves seven tables, each given as a
 * table and its key column; every public lookup only picks its table.
 */
#include "exchange/previousdb/sourcekeylookups.h"

#include "platform/db/connection.h"

namespace sourcekeylookups_detail {

// The table a lookup reads and the key column it answers.
struct KeyedTable
{
    // Table and column names are put into the SQL text as they are, not bound as values.
    const char *table;
    const char *keyColumn;
};

constexpr KeyedTable kCustomers { "Customer", "CustomerKey" };
constexpr KeyedTable kVendors { "Vendor", "VendorKey" };
constexpr KeyedTable kProducts { "Product", "ProductKey" };
// Sales orders and invoices both answer the InvKey column.
constexpr KeyedTable kSalesOrders { "SOrder", "InvKey" };
constexpr KeyedTable kPurchaseOrders { "POrder", "POrdKey" };
constexpr KeyedTable kInvoices { "Invoice", "InvKey" };
constexpr KeyedTable kReceipts { "Receiver", "ReceiverKey" };

// The answer is truncated to 32 bits from the integer the query returns.
std::optional<std::int32_t> keyForSourceKey(
    tiz::db::Connection &connection, const KeyedTable &keyed, std::int64_t sourceKey)
{
    // Keys 0 and below never reach the database and count as not found.
    if (sourceKey < 1)
        return 0;
    // The first row in key order, so that a key carried twice always gives
    // the same answer on both engines.
    const QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE UserKey=? ORDER BY %2")
                            .arg(QLatin1String(keyed.table), QLatin1String(keyed.keyColumn));
    tiz::db::Statement query
        = connection.prepare(sql, tiz::db::Connection::StatementUse::Repeated);
    // A statement that fails to prepare or to run gives no value, leaving the reason in the
    // connection's errors.
    if (!query.isValid() || !query.exec({ tiz::Value(static_cast<long long>(sourceKey)) }))
        return std::nullopt;
    // No row means either no match, giving 0, or a failed read, giving no value; failed() tells
    // them apart.
    if (!query.next())
        return query.failed() ? std::nullopt : std::optional<std::int32_t>(0);
    return static_cast<std::int32_t>(query.value(0).toInteger());
}

} // namespace sourcekeylookups_detail

namespace tiz::previousdb {

using sourcekeylookups_detail::keyForSourceKey;

// Each of these lookups only names its table; the rules are those of keyForSourceKey.
std::optional<std::int32_t> FindCustomerKey(tiz::db::Connection &connection, std::int64_t sourceKey)
{
    return keyForSourceKey(connection, sourcekeylookups_detail::kCustomers, sourceKey);
}

std::optional<std::int32_t> FindVendorKey(tiz::db::Connection &connection, std::int64_t sourceKey)
{
    return keyForSourceKey(connection, sourcekeylookups_detail::kVendors, sourceKey);
}

std::optional<std::int32_t> FindProductKey(tiz::db::Connection &connection, std::int64_t sourceKey)
{
    return keyForSourceKey(connection, sourcekeylookups_detail::kProducts, sourceKey);
}

std::optional<std::int32_t> FindSOrderKey(tiz::db::Connection &connection, std::int64_t sourceKey)
{
    return keyForSourceKey(connection, sourcekeylookups_detail::kSalesOrders, sourceKey);
}

std::optional<std::int32_t> FindPOrderKey(tiz::db::Connection &connection, std::int64_t sourceKey)
{
    return keyForSourceKey(connection, sourcekeylookups_detail::kPurchaseOrders, sourceKey);
}

std::optional<std::int32_t> FindInvoiceKey(tiz::db::Connection &connection, std::int64_t sourceKey)
{
    return keyForSourceKey(connection, sourcekeylookups_detail::kInvoices, sourceKey);
}

std::optional<std::int32_t> FindReceiverKey(tiz::db::Connection &connection, std::int64_t sourceKey)
{
    return keyForSourceKey(connection, sourcekeylookups_detail::kReceipts, sourceKey);
}

} // namespace tiz::previousdb
