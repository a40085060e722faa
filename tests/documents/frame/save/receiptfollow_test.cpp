#include "documents/frame/save/receiptfollow.h"

#include <gtest/gtest.h>

using tiz::documents::ReceiptFollow;

namespace {

using Moves = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Where the rows a receipt may name go when the lines are rewritten by
// position: the loaded key of each line, the rows before, the rows after.
TEST(ReceiptFollow, ReceiptsGoWhereTheirLineIsStored)
{
    struct Case
    {
        const char *what;
        std::vector<std::int64_t> loaded, previous, stored;
        Moves moves;
        bool needsInserted;
    };
    const Case cases[] = {
        { "unchanged", { 11, 12, 13 }, { 11, 12, 13 }, { 11, 12, 13 }, {}, false },
        { "first deleted", { 12, 13 }, { 11, 12, 13 }, { 11, 12 }, { { 11, 0 }, { 12, 11 }, { 13, 12 } }, false },
        { "swapped", { 12, 11 }, { 11, 12 }, { 11, 12 }, { { 11, 12 }, { 12, 11 } }, false },
        { "inserted first", { 0, 11 }, { 11 }, { 11, 20 }, { { 11, 20 } }, true },
        { "new order", { 0, 0 }, {}, { 1, 2 }, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ReceiptFollow follow(c.loaded, c.previous);
        EXPECT_EQ(follow.moves(c.stored), c.moves);
        EXPECT_EQ(follow.needsInsertedKeys(), c.needsInserted);
    }
}

}  // namespace
