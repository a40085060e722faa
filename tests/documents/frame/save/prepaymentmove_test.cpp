#include "documents/frame/save/prepaymentmove.h"

#include <gtest/gtest.h>

using tiz::documents::PrepaymentMove;

// The question names the order listed last; a trailing comma separates nothing.
TEST(PrepaymentMoveTest, LastOrderNumberOfTheList)
{
    const std::pair<const char *, const char *> cases[] = {
        { "0000005,0000009", "0000009" }, { "0000009", "0000009" }, { "5,9,", "9," },
        { "5,", "5," },                   { ",", "," },             { "", "" },
    };
    for (auto [list, expected] : cases)
        EXPECT_EQ(PrepaymentMove::lastOrderNumber(QString::fromLatin1(list)), QString::fromLatin1(expected)) << list;
}
