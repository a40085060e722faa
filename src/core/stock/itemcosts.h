#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The one keeper of an item's cost, list and sales prices, called by every
// writer of its stock rows (a receipt's save or delete, a line taken off,
// a work order, a bill's import) under the items' lock that writer takes.
// The items of a saved receipt take their new cost and prices: YourCost the
// weighted average landed cost over every stock row of the item that the
// stock views count (not the incoming side of transfers, not voided
// documents; with none left on hand the cost stays as it was), ListPrice the receipt's price, PrefVendorKey the receipt's
// vendor, and SalesPrice by the item's sales method (a manual method, or a
// margin of 100 % or more, leaves it). Each item is costed once, its last
// line's price deciding; a discount item is not costed (its cost is the
// percent or amount its lines take); an item that holds the figures
// already is not written.
//
// The writing statements compute the figures from the rows as they stand
// when they run; on the server the items' rows are locked first, in key
// order, so that a receipt saved by another clerk at the same moment is
// either counted or waits until this one is committed. Runs inside the
// save's transaction.
class ItemCosts
{
public:
    struct Line
    {
        std::int64_t productKey = 0;
        tiz::Value receivPrice;
    };

    // The statements, for a save to send with its last ones: the items'
    // lock, then one write of all the items, and one of the items of
    // `rowsLeft`: as many however many lines. `lines` in the receipt's order;
    // `vendor` the receipt's (none when not above 0). `rowsLeft`: items
    // whose rows the save took off or gave another item (a line deleted or
    // retyped), costed from their rows alone (fromRows) unless a line
    // names them still. None without items.
    static std::vector<db::BatchStep> writes(db::Engine engine, const std::vector<Line> &lines,
                                             const tiz::Value &vendor, const std::vector<std::int64_t> &rowsLeft = {});
    // The writes of items whose stock rows went or changed with no price
    // of the writer's (a receipt deleted from the list, its line taken
    // off, a work order deleted): cost and sales price from their rows as
    // above, the list price the last bought or made row's (a receipt's
    // line, a produced assembly; as it is when none is left), the
    // preferred vendor as it is. One statement for all the items (none
    // without any), so that a count of many items costs them in one
    // exchange. No lock: the caller holds the items (ItemRowsLock)
    // already, as its own writes of their rows need.
    static std::vector<db::BatchStep> fromRows(db::Engine engine, const std::vector<std::int64_t> &items);
    // The same statements run at once. False when one failed (the
    // connection holds the reason).
    static bool update(db::Connection &connection, const std::vector<Line> &lines, const tiz::Value &vendor);
};

}  // namespace tiz::core
