#pragma once

#include "exchange/records/customer.h"
#include "exchange/records/vendor.h"

#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

// The record objects through which the document editors read a party's
// address block and default discount.
namespace Module1 {

// What a party lookup found: no row (a key below 1 or a missing row) is an
// empty object; a failed query is no result at all, with the reason in the
// connection's errors().
template <typename Record> struct PartyLookup
{
    bool ok = false;
    std::optional<Record> record;
};

PartyLookup<qb::Customer> GetCustomerObject(tiz::db::Connection &connection, std::int32_t customerKey);
PartyLookup<qb::vendor> GetVendorObject(tiz::db::Connection &connection, std::int32_t vendorKey);

}  // namespace Module1
