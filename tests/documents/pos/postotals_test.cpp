#include "documents/pos/postotals.h"

#include <gtest/gtest.h>

namespace tiz::documents {
namespace {

struct TotalsCase
{
    const char *name;
    std::vector<PosTotalsLine> lines;
    double discount, tax, threshold;
    bool included;
    double subTotal, discountAmount, taxAmount, total;
    const char *comments;
};

TEST(PosTotals, FollowDiscountThresholdAndTax)
{
    const TotalsCase cases[] = {
        { "discount then tax", { { 1, 100.0, "Y" } }, 10, 8, 0, false, 100.00, -10.00, 7.20, 97.20, "" },
        { "tax held in the prices", { { 1, 100.0, "Y" } }, 10, 8, 0, true, 100.00, -10.00, 0, 90.00,
          "Tax include: 6.67" },
        { "below the threshold", { { 1, 100.0, "Y" } }, 10, 8, 200, false, 100.00, 0, 8.00, 108.00, "" },
        { "at the threshold", { { 1, 100.0, "y" } }, 10, 8, 100, false, 100.00, 0, 8.00, 108.00, "" },
        { "a line without tax", { { 1, 100.0, "Y" }, { 2, 25.0, "N" } }, 0, 10, 0, false, 150.00, 0, 10.00,
          160.00, "" },
        { "half a cent to even", { { 1, 0.125, "N" } }, 0, 0, 0, false, 0.12, 0, 0, 0.12, "" },
        { "half a cent up to even", { { 1, 0.135, "N" } }, 0, 0, 0, false, 0.14, 0, 0, 0.14, "" },
        { "a negative line", { { 2, 10.0, "Y" }, { -1, 10.0, "Y" } }, 0, 5, 0, false, 10.00, 0, 0.50, 10.50, "" },
    };
    for (const TotalsCase &c : cases) {
        SCOPED_TRACE(c.name);
        PosTotalsRules rules;
        rules.discountPercent = c.discount;
        rules.taxPercent = c.tax;
        rules.discountThreshold = c.threshold;
        rules.taxIncluded = c.included;
        rules.amountDecimals = 2;
        rules.amountFormat = QStringLiteral("#0.00");
        const PosTotals t = posTotals(c.lines, rules);
        EXPECT_TRUE(t.hasLines);
        EXPECT_NEAR(t.subTotal, c.subTotal, 1e-9);
        EXPECT_NEAR(t.discount, c.discountAmount, 1e-9);
        EXPECT_NEAR(t.tax, c.taxAmount, 1e-9);
        EXPECT_NEAR(t.total, c.total, 1e-9);
        EXPECT_EQ(t.comments, QString::fromLatin1(c.comments));
        EXPECT_EQ(t.discountPercent, c.discount);
        EXPECT_EQ(t.taxRate, c.tax);
        ASSERT_EQ(t.extensions.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(t.extensions[i], c.lines[i].quantity * c.lines[i].unitPrice);
    }
}

TEST(PosTotals, NoLinesGiveNothing)
{
    const PosTotals t = posTotals({}, PosTotalsRules {});
    EXPECT_FALSE(t.hasLines);
    EXPECT_EQ(t.total, 0);
    EXPECT_EQ(t.subTotal, 0);
}

TEST(PosTotals, RoundHalfEvenKeepsTheEvenDigit)
{
    const std::pair<double, double> cases[] = { { 2.5, 2 }, { 3.5, 4 }, { -2.5, -2 }, { 1.005, 1.00 } };
    EXPECT_EQ(roundHalfEven(cases[0].first, 0), cases[0].second);
    EXPECT_EQ(roundHalfEven(cases[1].first, 0), cases[1].second);
    EXPECT_EQ(roundHalfEven(cases[2].first, 0), cases[2].second);
    EXPECT_NEAR(roundHalfEven(cases[3].first, 2), cases[3].second, 1e-12);
}

}  // namespace
}  // namespace tiz::documents
