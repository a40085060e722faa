#include "core/connection/companysettings.h"
#include "platform/grid/numberpattern.h"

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
        { 2, 2, true, "###,##0.00", 2, "###,##0.00##", 2 },
        { 3, 0, true, "###,##0.000", 3, "###,##0.####", 0 },
        { -1, 4, true, "###,##0", 2, "###,##0.0000", 4 },
        { 0, -1, true, "###,##0", 2, "###,##0.####", 0 },
        { 5, 0, false, "###,##0.00", 2, "###,##0.00##", 2 },
        { 2, 5, true, "###,##0.00", 2, "###,##0.00000", 5 },
    };
    for (const auto &c : cases) {
        BuildNumberFormats(c.price, c.amount, c.stored);
        EXPECT_EQ(gPriceFormat, QString::fromLatin1(c.priceFormat));
        EXPECT_EQ(gPriceDecimals, c.priceDecimals);
        EXPECT_EQ(gAmountFormat, QString::fromLatin1(c.amountFormat));
        EXPECT_EQ(gAmountDecimals, c.amountDecimals);
    }
}

// Amounts show at least at the amount decimals and at every further place
// the stored money holds (four), exactly: what a previous setting or
// another workstation stored shows as held, so its figures add up.
TEST(CompanySettings, AmountsShowAtThePlacesTheyHold)
{
    const struct
    {
        int decimals;
        double amount;
        const char *shown;
    } cases[] = {
        { 2, 1.015, "1.015" },    { 2, -0.635, "-0.635" }, { 2, 1.02, "1.02" },      { 2, 1234.5, "1,234.50" },
        { 2, 66.0682, "66.0682" }, { 2, 0.00005, "0.0001" }, { 2, 0, "0.00" },        { 3, 1.5, "1.500" },
        { 3, 1.0005, "1.0005" },  { 0, 0.435, "0.435" },   { 0, 12, "12" },          { 0, -0.5, "-0.5" },
        { 4, 2.00005, "2.0001" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.decimals) + " " + c.shown);
        BuildNumberFormats(2, c.decimals, true);
        EXPECT_EQ(tiz::grid::NumberPattern(gAmountFormat).format(c.amount), QString::fromLatin1(c.shown));
    }
    BuildNumberFormats(2, 2, true);
}
