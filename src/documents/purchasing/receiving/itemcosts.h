#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// The items of a saved receipt take their new cost and prices: YourCost the
// weighted average landed cost over every stock row of the item that the
// stock views count (not the incoming side of transfers, not voided
// documents), ListPrice the receipt's price, PrefVendorKey the receipt's
// vendor, and SalesPrice by the item's sales method. Each item is costed
// once, its last line's price deciding; a discount item is not costed (its
// cost is the percent or amount its lines take). Runs inside the save's
// transaction.
class ItemCosts
{
public:
    struct Line
    {
        std::int64_t productKey = 0;
        tiz::Value receivPrice;
    };

    // The sales price an item's method gives; nullopt leaves it as it was
    // (a manual method, or a margin of 100 % or more).
    static std::optional<double> salesPrice(const QString &method, double percent, double cost, double listPrice);

    // `lines` in the receipt's order, stored under `receiptNumber`;
    // `vendor` the receipt's (none when not above 0). Every item of the
    // receipt is costed; an item that holds the figures already is not
    // written. False when a statement failed (the connection holds the
    // reason).
    static bool update(db::Connection &connection, const QString &receiptNumber, const std::vector<Line> &lines,
                       const tiz::Value &vendor);

    // The same in two steps, so that a save sends them with its other
    // statements: the read of the items' stock figures, sent after the
    // receipt's lines are written, then the writes update() would run (an
    // empty list when nothing changes), from that read when it was sent
    // ahead. nullopt when the read failed.
    static db::BatchStep figuresRead(const QString &receiptNumber);
    static std::optional<std::vector<db::BatchStep>> updates(db::Connection &connection,
                                                             const QString &receiptNumber,
                                                             const std::vector<Line> &lines, const tiz::Value &vendor);
};

}  // namespace tiz::documents
