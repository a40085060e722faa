#include "core/connection/companysettings.h"

#include <gtest/gtest.h>

using namespace Module1;

TEST(CompanySettings, FormatsFollowTheStoredDecimals)
{
    const struct
    {
        int price, amount;
        bool stored;
        const char *priceFormat;
        int priceDecimals;
        const char *amountFormat;
        int amountDecimals;
    } cases[] = {
        { 2, 2, true, "###,##0.00", 2, "###,##0.00", 2 },
        { 3, 0, true, "###,##0.000", 3, "###,##0", 0 },
        { -1, 4, true, "###,##0", 2, "###,##0.0000", 4 },
        { 0, -1, true, "###,##0", 2, "###,##0", 0 },
        { 5, 0, false, "###,##0.00", 2, "###,##0.00", 2 },
    };
    for (const auto &c : cases) {
        BuildNumberFormats(c.price, c.amount, c.stored);
        EXPECT_EQ(gPriceFormat, QString::fromLatin1(c.priceFormat));
        EXPECT_EQ(gPriceDecimals, c.priceDecimals);
        EXPECT_EQ(gAmountFormat, QString::fromLatin1(c.amountFormat));
        EXPECT_EQ(gAmountDecimals, c.amountDecimals);
    }
}
