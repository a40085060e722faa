#include "documents/pos/postotals.h"

#include <gtest/gtest.h>

#include <cmath>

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
        { "half a cent away from zero", { { 1, 0.125, "N" } }, 0, 0, 0, false, 0.13, 0, 0, 0.13, "" },
        { "another half a cent away from zero", { { 1, 0.135, "N" } }, 0, 0, 0, false, 0.14, 0, 0, 0.14, "" },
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
        // The percent the sale took: none at or below the threshold.
        EXPECT_EQ(t.discountPercent, c.discountAmount != 0 ? c.discount : 0);
        EXPECT_EQ(t.taxRate, c.tax);
        ASSERT_EQ(t.extensions.size(), c.lines.size());
        double sum = 0;
        for (double extension : t.extensions)
            sum += extension;
        EXPECT_NEAR(sum, c.subTotal, 1e-9);
    }
}

// Each line's amount is an exact decimal rounded half away from zero, the
// sums are of those amounts and each figure is rounded once: the halves of a
// cent the till once took to the even digit.
TEST(PosTotals, HalfCentsRoundAwayFromZeroAsInTheEditor)
{
    const struct
    {
        const char *name;
        std::vector<PosTotalsLine> lines;
        double taxPercent;
        double lastExtension, tax, total;
    } cases[] = {
        { "7 x 0.145", { { 7, 0.145, "N" } }, 0, 1.02, 0, 1.02 },
        { "5 % of 12.30", { { 1, 12.30, "N" }, { 1, -5, "N", 8 } }, 0, -0.62, 0, 11.68 },
        { "10 % of 0.15", { { 1, 0.15, "N" }, { 1, -10, "N", 8 } }, 0, -0.02, 0, 0.13 },
        { "8.375 % of 140.00", { { 1, 140, "Y" } }, 8.375, 140, 11.73, 151.73 },
        { "8.375 % of 12.00", { { 1, 12, "Y" } }, 8.375, 12, 1.01, 13.01 },
        { "8.375 % of 108.00", { { 1, 108, "Y" } }, 8.375, 108, 9.05, 117.05 },
        { "8.375 % of 116.00", { { 1, 116, "Y" } }, 8.375, 116, 9.72, 125.72 },
        { "8.375 % of 124.00", { { 1, 124, "Y" } }, 8.375, 124, 10.39, 134.39 },
        { "8.375 % of 132.00", { { 1, 132, "Y" } }, 8.375, 132, 11.06, 143.06 },
        { "8.375 % of 148.00", { { 1, 148, "Y" } }, 8.375, 148, 12.40, 160.40 },
        { "8.375 % of 156.00", { { 1, 156, "Y" } }, 8.375, 156, 13.07, 169.07 },
        { "a return of 7 x 0.145", { { -7, 0.145, "Y" } }, 8.375, -1.02, -0.09, -1.11 },
        // Lamp 3, Ten Off, Sticker 1, Five Pct, Five Off, Clip 7.
        { "one sale, one total",
          { { 3, 19.99, "Y" }, { 1, -10, "Y", 8 }, { 1, 12.30, "Y" }, { 1, -5, "Y", 8 }, { 1, -5, "Y", 101 },
            { 7, 0.145, "Y" } },
          8.375, 1.02, 5.16, 66.83 },
        // 10 % off the line directly above (10.00), not of all above it.
        { "a percent of the line directly above", { { 3, 20, "N" }, { 2, 5, "N" }, { 1, -10, "N", 8 } }, 0, -1, 0,
          69 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PosTotalsRules rules;
        rules.taxPercent = c.taxPercent;
        const PosTotals t = posTotals(c.lines, rules);
        EXPECT_EQ(t.extensions.back(), c.lastExtension);
        EXPECT_EQ(t.tax, c.tax);
        EXPECT_EQ(t.total, c.total);
    }
}

// Prices that include the tax, held net of it for a peer that adds the tax
// on top: whatever the lines, each stored amount is its quantity times its
// stored price to the cent, the tax is the rate of the taxed amounts, and
// the total is what the prices make (30.00, 33.33, 10.01 taxed beside
// 45.00 untaxed) or, where no net amount makes it, a cent less (19.99).
TEST(PosTotals, TaxIncludedPricesHeldNetOfTheirTaxKeepTheTotal)
{
    const struct
    {
        const char *name;
        std::vector<PosTotalsLine> lines;
        double total;
    } cases[] = {
        { "three at 10.00", { { 1, 10, "Y" }, { 1, 10, "Y" }, { 1, 10, "Y" } }, 30.00 },
        { "odd quantities", { { 3, 3.33, "Y" }, { 7, 1.99, "Y" }, { 1, 9.44, "Y" } }, 33.36 },
        { "a taxed and an untaxed line", { { 1, 10.01, "Y" }, { 1, 45, "N" } }, 55.01 },
        { "no net amount makes it", { { 1, 19.99, "Y" }, { 1, 45, "N" } }, 64.98 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PosTotalsRules rules;
        rules.taxPercent = 8.375;
        rules.taxIncluded = true;
        rules.includedTaxAsNet = true;
        rules.lineDecimals = 2;
        const PosTotals t = posTotals(c.lines, rules);
        EXPECT_NEAR(t.total, c.total, 1e-9);
        EXPECT_TRUE(t.taxComputed);
        EXPECT_TRUE(t.comments.isEmpty());
        ASSERT_EQ(t.storedPrices.size(), c.lines.size());
        ASSERT_EQ(t.storedExtensions.size(), c.lines.size());
        double taxed = 0, sum = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const double amount = std::round(c.lines[i].quantity * t.storedPrices[i] * 100) / 100;
            EXPECT_NEAR(t.storedExtensions[i], amount, 1e-9) << i;
            sum += t.storedExtensions[i];
            if (c.lines[i].taxable == u"Y")
                taxed += t.storedExtensions[i];
            else
                EXPECT_EQ(t.storedPrices[i], c.lines[i].unitPrice) << "an untaxed line keeps its price";
        }
        EXPECT_NEAR(t.subTotal, sum, 1e-9);
        EXPECT_NEAR(t.tax, std::round(taxed * 8.375) / 100, 1e-9);
        EXPECT_NEAR(t.total, sum + t.tax, 1e-9);
    }
}

// A sale whose percent line follows the line above it is kept as priced:
// no tax on top of prices that hold it, and no "Tax include" message.
TEST(PosTotals, TaxIncludedPricesWithAPercentLineStayAsPriced)
{
    PosTotalsRules rules;
    rules.taxPercent = 8.375;
    rules.taxIncluded = true;
    rules.includedTaxAsNet = true;
    rules.lineDecimals = 2;
    const PosTotals t = posTotals({ { 1, 20, "Y" }, { 1, -10, "Y", 8 } }, rules);
    EXPECT_NEAR(t.total, 18.00, 1e-9);
    EXPECT_EQ(t.tax, 0);
    EXPECT_TRUE(t.storedPrices.empty());
    EXPECT_TRUE(t.comments.isEmpty());
}

TEST(PosTotals, NoLinesGiveNothing)
{
    const PosTotals t = posTotals({}, PosTotalsRules {});
    EXPECT_FALSE(t.hasLines);
    EXPECT_EQ(t.total, 0);
    EXPECT_EQ(t.subTotal, 0);
}

}  // namespace
}  // namespace tiz::documents
