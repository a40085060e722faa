#include "documents/pos/amounts/postotals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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

// The till's rules for a customer QuickBooks taxes at 8.375 % (exempt: his
// code taxes nothing), prices holding the tax.
PosTotalsRules netRules(bool exempt = false)
{
    PosTotalsRules rules;
    rules.taxPercent = 8.375;
    rules.taxIncluded = true;
    rules.includedTaxAsNet = true;
    rules.lineDecimals = 2;
    rules.customerExempt = exempt;
    return rules;
}

// Whole cents of a money figure.
long long cents(double amount) { return std::llround(amount * 100); }

// n / d rounded half away from zero, exactly.
long long dividedRounded(long long n, long long d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const long long half = (n < 0 ? -n : n) % d * 2 >= d ? 1 : 0;
    return n / d + (n < 0 ? -half : half);
}

// A whole quantity times a rate of five places, to the cent.
long long lineCents(double quantity, double rate)
{
    return dividedRounded(std::llround(quantity) * std::llround(rate * 1e5), 1000);
}

// A percent line follows the netted line above it, as QuickBooks computes a
// percent line, and the tax the prices held is billed: a lamp of 20.00 with
// 10 % off (18.00) is 18.46 less 1.85, 16.61, with 1.39 of tax; 2 lamps of
// 19.99 with 10 % off beside 45.00 of labour (80.98) hold 2.78 of tax:
// 36.90 less 3.69, 33.21 + 2.78 + 45.00 = 80.99 passes the prices, so
// 36.89 less 3.69, 33.20 + 2.78 = 35.98.
TEST(PosTotals, TaxIncludedPricesWithAPercentLineBillTheTaxTheyHeld)
{
    const struct
    {
        const char *name;
        std::vector<PosTotalsLine> lines;
        std::vector<double> extensions;
        double tax, total;
    } cases[] = {
        { "a lamp and 10 % off", { { 1, 20, "Y" }, { 1, -10, "Y", 8 } }, { 18.46, -1.85 }, 1.39, 18.00 },
        { "two lamps, 10 % off and labour", { { 2, 19.99, "Y" }, { 1, -10, "Y", 8 }, { 1, 45, "N" } },
          { 36.89, -3.69, 45.00 }, 2.78, 80.98 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PosTotals t = posTotals(c.lines, netRules());
        ASSERT_EQ(t.storedExtensions.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_NEAR(t.storedExtensions[i], c.extensions[i], 1e-9) << i;
        EXPECT_EQ(t.storedPrices[1], -10) << "the percent line keeps its percent";
        EXPECT_NEAR(t.tax, c.tax, 1e-9);
        EXPECT_NEAR(t.total, c.total, 1e-9);
        EXPECT_NEAR(t.pricesTotal, c.total, 1e-9);
        EXPECT_TRUE(t.taxComputed);
        EXPECT_TRUE(t.comments.isEmpty());
    }
}

// A taxed percent line under an untaxed line takes its percent of that line
// and stays as priced: it never joins the taxed line above the untaxed one.
// A lamp of 20.00, 45.00 of labour untaxed and 10 % off the labour, taxed
// (-4.50), make 60.50; the taxed lines net to 14.30 (14.31 would take
// 60.51), so the lamp bills 18.80 beside the -4.50, with 1.20 of tax.
TEST(PosTotals, TaxIncludedPricesLeaveAPercentOfAnUntaxedLineAsPriced)
{
    const std::vector<PosTotalsLine> lines = { { 1, 20, "Y" }, { 1, 45, "N" }, { 1, -10, "Y", 8 } };
    const PosTotals t = posTotals(lines, netRules());
    ASSERT_EQ(t.storedExtensions.size(), lines.size());
    EXPECT_NEAR(t.storedExtensions[0], 18.80, 1e-9) << "the lamp";
    EXPECT_EQ(cents(t.storedExtensions[0]), lineCents(1, t.storedPrices[0]));
    EXPECT_NEAR(t.storedExtensions[1], 45.00, 1e-9) << "the labour";
    EXPECT_EQ(t.storedPrices[1], 45);
    EXPECT_NEAR(t.storedExtensions[2], -4.50, 1e-9) << "the percent of the labour";
    EXPECT_EQ(t.storedPrices[2], -10) << "the percent line keeps its percent";
    EXPECT_NEAR(t.tax, 1.20, 1e-9);
    EXPECT_NEAR(t.total, 60.50, 1e-9);
    EXPECT_NEAR(t.pricesTotal, 60.50, 1e-9);
    EXPECT_TRUE(t.taxComputed);
    EXPECT_LT(t.untaxedPercentLine, 0) << "the till refused the sale";
}

// What the customer pays is what the prices make, computed directly however
// far the net amounts lie from the prices: an exempt customer pays the
// prices (4 reams of 37.50, 20, 5,000.00 of them); 525 pencils of 0.99
// (519.75) are 479.58 + 40.16 (479.59 would take 519.76), their rate of
// five places giving the amount; one lamp of 19.99 is 18.44 + 1.54 = 19.98, a cent
// under the prices, and its return gives back the 19.98 it sells for.
TEST(PosTotals, TaxIncludedPricesTakeNoMoreThanThePricesMake)
{
    const struct
    {
        const char *name;
        PosTotalsLine line;
        bool exempt;
        double tax, total, pricesTotal;
    } cases[] = {
        { "4 reams, exempt", { 4, 37.5, "Y" }, true, 0, 150.00, 150.00 },
        { "20 reams, exempt", { 20, 37.5, "Y" }, true, 0, 750.00, 750.00 },
        { "5,000.00 of reams, exempt", { 400, 12.5, "Y" }, true, 0, 5000.00, 5000.00 },
        { "20 reams, taxed", { 20, 37.5, "Y" }, false, 57.96, 750.00, 750.00 },
        { "525 pencils", { 525, 0.99, "Y" }, false, 40.16, 519.74, 519.75 },
        { "one lamp", { 1, 19.99, "Y" }, false, 1.54, 19.98, 19.99 },
        { "one lamp returned", { -1, 19.99, "Y" }, false, -1.54, -19.98, -19.99 },
        { "525 pencils returned", { -525, 0.99, "Y" }, false, -40.16, -519.74, -519.75 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PosTotals t = posTotals({ c.line }, netRules(c.exempt));
        EXPECT_NEAR(t.tax, c.tax, 1e-9);
        EXPECT_NEAR(t.total, c.total, 1e-9);
        EXPECT_NEAR(t.pricesTotal, c.pricesTotal, 1e-9);
        ASSERT_EQ(t.storedPrices.size(), 1u);
        if (c.exempt) {
            EXPECT_EQ(t.storedPrices[0], c.line.unitPrice) << "an exempt customer's prices stay";
        }
        EXPECT_EQ(cents(t.storedExtensions[0]), lineCents(c.line.quantity, t.storedPrices[0]));
        EXPECT_NEAR(t.storedPrices[0] * 1e5, std::round(t.storedPrices[0] * 1e5), 1e-6) << "five places";
    }
}

// The one lamp's rate is the one nearest its price net of the tax that
// gives 18.44: edited to two lamps it bills 36.89, what the till takes for two.
TEST(PosTotals, ALampsRateBillsAtAnotherQuantityWhatTheTillTakes)
{
    const PosTotals one = posTotals({ { 1, 19.99, "Y" } }, netRules());
    const PosTotals two = posTotals({ { 2, 19.99, "Y" } }, netRules());
    ASSERT_EQ(one.storedPrices.size(), 1u);
    EXPECT_EQ(std::llround(2 * one.storedPrices[0] * 100), cents(two.storedExtensions[0]));
    EXPECT_NEAR(two.total, 39.98, 1e-9);
}

// Random baskets (seeded): taxed and untaxed lines, percent lines, returns,
// large quantities, a group's rates, an exempt customer, a header discount.
// Each takes no more than its prices make, and at most a cent less (a line
// of more than a thousand pieces a cent more per thousand); every stored
// amount is its quantity times its stored rate (a percent line's its
// percent of the line above) to the cent; the tax is each rate of the taxed
// amounts, rounded; the total their sum; a return of the same basket
// (without a discount, which a return does not take) gives back what it
// takes.
TEST(PosTotals, RandomTaxIncludedBasketsKeepToThePrices)
{
    std::mt19937 random(20261216);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int under = 0;
    for (int basket = 0; basket < 3000; ++basket) {
        SCOPED_TRACE(basket);
        PosTotalsRules rules = netRules(pick(0, 9) == 0);
        if (pick(0, 3) == 0)
            rules.taxComponentRates = { 6.25, 1.125 };
        if (pick(0, 3) == 0)
            rules.discountPercent = pick(1, 30);
        std::vector<PosTotalsLine> lines;
        const int count = pick(1, 6);
        for (int i = 0; i < count; ++i) {
            const bool percent = i > 0 && lines.back().itemType != 8 && lines.back().taxable == u"Y" && pick(0, 3) == 0;
            if (percent) {
                lines.push_back({ 1, -double(pick(1, 50)), "Y", 8 });
                continue;
            }
            const double quantity = pick(0, 4) == 0 ? pick(100, 1500) : pick(1, 5);
            lines.push_back({ quantity, pick(1, 99999) / 100.0, pick(0, 2) == 0 ? "N" : "Y" });
        }
        const PosTotals t = posTotals(lines, rules);
        // The prices as the customer reads them: each line to the cent, a
        // percent of the line above, the discount off their sum.
        long long prices = 0, above = 0;
        const long long percentOff = std::llround(rules.discountPercent);
        for (const PosTotalsLine &line : lines) {
            above = line.itemType == 8 ? dividedRounded(above * std::llround(line.unitPrice), 100)
                                       : lineCents(line.quantity, line.unitPrice);
            prices += above;
        }
        prices -= dividedRounded(prices * percentOff, 100);
        EXPECT_EQ(cents(t.pricesTotal), prices);
        EXPECT_LE(cents(t.total), prices);
        if (t.storedPrices.empty())
            continue;
        long long taxed = 0, sum = 0, previous = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const long long amount = cents(t.storedExtensions[i]);
            const long long expected = lines[i].itemType == 8
                ? dividedRounded(previous * std::llround(t.storedPrices[i]), 100)
                : lineCents(lines[i].quantity, t.storedPrices[i]);
            EXPECT_EQ(amount, expected) << i;
            previous = amount;
            sum += amount;
            if (lines[i].taxable == u"Y")
                taxed += amount;
        }
        const long long discount = dividedRounded(sum * percentOff, 100);
        const long long taxedShare = sum == 0 ? 0 : dividedRounded(discount * taxed, sum);
        long long tax = 0;
        if (!rules.customerExempt) {
            // In thousandths of a percent.
            const std::vector<long long> rates = rules.taxComponentRates.empty() ? std::vector<long long> { 8375 }
                                                                                 : std::vector<long long> { 6250, 1125 };
            for (long long rate : rates)
                tax += dividedRounded((taxed - taxedShare) * rate, 100000);
        }
        EXPECT_EQ(cents(t.tax), tax);
        EXPECT_EQ(cents(t.total), sum - discount + tax);
        // A rate of five places bills every cent for up to a thousand
        // pieces; past that, the nearest amount below.
        long long allowance = 1;
        for (const PosTotalsLine &line : lines)
            if (line.taxable == u"Y" && line.itemType != 8)
                allowance += std::llround(std::fabs(line.quantity)) / 1000;
        EXPECT_LE(prices - cents(t.total), allowance);
        under += prices != cents(t.total);
        if (rules.discountPercent != 0)
            continue; // a return takes no discount
        std::vector<PosTotalsLine> returned = lines;
        for (PosTotalsLine &line : returned)
            if (line.itemType != 8)
                line.quantity = -line.quantity;
        EXPECT_EQ(cents(posTotals(returned, rules).total), -cents(t.total)) << "the return gives back what it takes";
    }
    EXPECT_GT(under, 0) << "some baskets are a cent under their prices";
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
