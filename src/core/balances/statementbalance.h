#pragma once

#include "core/values/money.h"

#include <QDate>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// A party's balance as its statement states it, before the first day of the
// period (opening) and up to its last day whole (current): what the party's
// counted documents billed less what its counted payments paid. A payment
// counts with all that was paid (its paid amount: the applied total and the
// deposit), as the customers' and vendors' balance lists count it: money
// received and held as a deposit is no longer owed. The printed statement
// and its web page read it here, so they state one figure.
struct StatementBalance
{
    Money opening;
    Money current;

    // nullopt, with the reason on the connection, when the read failed.
    static std::optional<StatementBalance> read(db::Connection &connection, bool vendor, std::int64_t party,
                                                const QDate &from, const QDate &to);
};

}  // namespace tiz::core
