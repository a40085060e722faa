#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// What has been received under a purchase order: the total of all its
// receipts and the latest receipt date (Null without receipts).
struct ReceivedAmounts
{
    double total = 0;
    tiz::Value latestDate = tiz::Value::null();

    // nullopt when the read failed (see the connection's errors).
    static std::optional<ReceivedAmounts> read(db::Connection &connection, std::int64_t orderKey);
    // The query read() runs, to be read ahead.
    static db::BatchStep query(std::int64_t orderKey);
};

}  // namespace tiz::documents
