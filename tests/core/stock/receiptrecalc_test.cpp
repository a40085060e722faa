#include "core/stock/receiptrecalc.h"
#include "core/values/decimals/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using tiz::core::Money;
using tiz::core::ReceiptHeaderInput;
using tiz::core::ReceiptLine;
using tiz::core::RecalcReceipt;

namespace {

ReceiptLine line(double received, std::optional<double> price, bool taxable = false, int itemType = 2)
{
    ReceiptLine l;
    l.received = received;
    l.price = price;
    l.taxable = taxable;
    l.itemType = itemType;
    return l;
}

struct ReceiptCase
{
    const char *name;
    std::vector<ReceiptLine> lines;
    ReceiptHeaderInput header;
    // Expected.
    double subTotal, total, spread, taxShare;
    std::optional<double> discount, tax;
    std::vector<std::optional<double>> costs, amounts;
};

ReceiptHeaderInput header(double discountPercent, double discount, double shipping, double rate, bool calcTax,
                          bool taxShipping = false, double typedTax = 0, double paid = 0)
{
    ReceiptHeaderInput h;
    h.discountPercent = discountPercent;
    h.typedDiscount = discount;
    h.shipping = shipping;
    h.taxRate = rate;
    h.calcTax = calcTax;
    h.taxShipping = taxShipping;
    h.typedTax = typedTax;
    h.paid = paid;
    return h;
}

const ReceiptCase kCases[] = {
    // Discount, shipping and tax spread over one taxable line: the tax
    // lands in proportion to the 20.00 bought (0.045 of it), the discount
    // and shipping through the spread, and the unit cost comes to the total.
    { "discount shipping tax", { line(2, 10.0, true) }, header(0, -2, 3, 5, true), 18, 21.9, 1.05, 0.045,
      std::nullopt, 0.9, { 10.95 }, { 21.9 } },
    // Two taxed lines and a discount: each unit takes its share of the
    // discount and of the tax as bought (10.2979572 and 0.3604285, not a
    // negative last cost); the small one, rounded up, gives back a unit of
    // the fifth place to come nearer to the receipt's 103.34.
    { "discount with tax on two lines", { line(10, 10.0, true), line(1, 0.35, true) },
      header(0, -5, 0, 8.375, true), 95.35, 103.34, 95.35 / 100.35, 7.99 / 100.35, std::nullopt, 7.99,
      { 10.29796, 0.36042 }, { 102.98, 0.36 } },
    // A large quantity at a small price keeps its five places, so that the
    // next line keeps its own price.
    { "large quantity", { line(10000, 0.0123, false), line(1, 1.0, false) }, header(0, 0, 0, 0, false), 124, 124, 1,
      0, std::nullopt, std::nullopt, { 0.0123, 1.0 }, { 123.0, 1.0 } },
    // Shipping over two lines of 3 x 1.00: 1.66667 each (5.00001); the
    // rounding of the costs goes to one of the lines that lost the most,
    // the earlier (1.66666); the amounts at cents add up to 10.00.
    { "shipping rounding", { line(3, 1.0, false), line(3, 1.0, false) }, header(0, 0, 4, 0, false), 6, 10,
      10.0 / 6, 0, std::nullopt, std::nullopt, { 1.66666, 1.66667 }, { 5.0, 5.0 } },
    // Six lines of 10.00 with 5.03 of shipping: 10.8383333 a unit; the two
    // units of the fifth place the costs lack go to the first two lines
    // (10.83834), never one line's 10.83835; the cents go to the lines that
    // lost the most, the earlier first.
    { "six lines",
      { line(1, 10.0, false), line(1, 10.0, false), line(1, 10.0, false), line(1, 10.0, false),
        line(1, 10.0, false), line(1, 10.0, false) },
      header(0, 0, 5.03, 0, false), 60, 65.03, 65.03 / 60, 0, std::nullopt, std::nullopt,
      { 10.83834, 10.83834, 10.83833, 10.83833, 10.83833, 10.83833 }, { 10.84, 10.84, 10.84, 10.84, 10.84, 10.83 } },
    // "Discount %" 10 of 200.
    { "discount percent", { line(4, 50.0, false) }, header(10, 0, 0, 0, false), 180, 180, 0.9, 0, -20.0,
      std::nullopt, { 45.0 }, { 180.0 } },
    // A taxable line with nothing received carries its tax share and no amount.
    { "nothing received", { line(0, 10.0, true), line(1, 10.0, true) }, header(0, 0, 0, 10, true), 10, 11, 1, 0.1,
      std::nullopt, 1.0, { 1.0, 11.0 }, { 0.0, 11.0 } },
    // Shipping taxed too; a typed tax when "Calc Tax" is off is taken as it stands.
    { "tax on shipping", { line(1, 100.0, true) }, header(0, 0, 10, 10, true, true), 100, 121, 1.1, 0.11,
      std::nullopt, 11.0, { 121.0 }, { 121.0 } },
    { "typed tax", { line(2, 5.0, true), line(1, 10.0, false) }, header(0, 0, 0, 50, false, false, 1.5), 20, 21.5, 1,
      0.15, std::nullopt, std::nullopt, { 5.75, 10.0 }, { 11.5, 10.0 } },
    // Half a cent of tax (8.375 % of 140.00 = 11.725) rounds away from zero
    // on its decimal value; so does 7 x 0.145 = 1.015 of the purchase sum,
    // whose units still cost their price: the amount's rounding is not a cost.
    { "a half cent of tax", { line(1, 140.0, true) }, header(0, 0, 0, 8.375, true), 140, 151.73, 1, 11.73 / 140,
      std::nullopt, 11.73, { 151.73 }, { 151.73 } },
    { "a half cent of a line", { line(7, 0.145, false) }, header(0, 0, 0, 0, false), 1.02, 1.02, 1, 0,
      std::nullopt, std::nullopt, { 0.145 }, { 1.02 } },
    // A taxable line without a price has no cost; the last received line
    // with one takes the rounding.
    { "taxable without price", { line(1, 4.0, false), line(2, std::nullopt, true) }, header(0, 0, 0, 0, false), 4,
      4, 1, 0, std::nullopt, std::nullopt, { 4.0, std::nullopt }, { 4.0, std::nullopt } },
};

TEST(RecalcReceiptTest, LandedCostsAndTotals)
{
    for (const ReceiptCase &c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<ReceiptLine> lines = c.lines;
        const auto totals = RecalcReceipt::run(lines, c.header);
        EXPECT_DOUBLE_EQ(totals.subTotal, c.subTotal);
        EXPECT_DOUBLE_EQ(totals.total, c.total);
        EXPECT_DOUBLE_EQ(totals.spread, c.spread);
        EXPECT_DOUBLE_EQ(totals.taxShare, c.taxShare);
        EXPECT_EQ(totals.discount, c.discount);
        EXPECT_EQ(totals.tax.has_value(), c.tax.has_value());
        if (totals.tax && c.tax) {
            EXPECT_DOUBLE_EQ(*totals.tax, *c.tax);
        }
        ASSERT_EQ(lines.size(), c.costs.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].costs.has_value(), c.costs[i].has_value()) << i;
            EXPECT_EQ(lines[i].amount.has_value(), c.amounts[i].has_value()) << i;
            if (lines[i].costs && c.costs[i]) {
                EXPECT_NEAR(*lines[i].costs, *c.costs[i], 1e-9) << i;
            }
            if (lines[i].amount && c.amounts[i]) {
                EXPECT_NEAR(*lines[i].amount, *c.amounts[i], 1e-9) << i;
            }
        }
    }
}

// Many lines whose amounts round the same way: each unit keeps the cost
// its share gives it, the last one too, and the amounts shown add up to the
// total with a cent (a unit at 0 places) more on the earlier lines.
TEST(RecalcReceiptTest, RoundedAmountsNeverMoveACost)
{
    const struct
    {
        const char *name;
        int lines;
        double price, discount, shipping;
        int decimals;
        double total, cost;
        int higher;  // lines whose amount is rounded up
        double high, low;
    } cases[] = {
        { "200 halves less 1.00", 200, 0.5, -1, 0, 2, 99, 0.495, 100, 0.5, 0.49 },
        { "ten units less 4 at whole units", 10, 1, -4, 0, 0, 6, 0.6, 6, 1, 0 },
        { "thirty halves with 0.45 shipping", 30, 0.5, 0, 0.45, 2, 15.45, 0.515, 15, 0.52, 0.51 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReceiptLine> lines(size_t(c.lines), line(1, c.price, false));
        ReceiptHeaderInput h = header(0, c.discount, c.shipping, 0, false);
        h.amountDecimals = c.decimals;
        EXPECT_DOUBLE_EQ(RecalcReceipt::run(lines, h).total, c.total);
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(lines[i].costs && lines[i].amount);
            EXPECT_DOUBLE_EQ(*lines[i].costs, c.cost);
            EXPECT_DOUBLE_EQ(*lines[i].amount, int(i) < c.higher ? c.high : c.low);
        }
    }
}

// A cost that five places cannot hold exactly (0.999996 a unit of 100,000)
// leaves more rounding than the small line's own cost: it stays within a
// unit of the fifth place of its share (0.0999996), never 0 or less, and
// the amounts still add up to the total.
TEST(RecalcReceiptTest, RoundingNeverTurnsACostNegative)
{
    std::vector<ReceiptLine> lines { line(100000, 1.0, false), line(1, 0.1, false) };
    const auto totals = RecalcReceipt::run(lines, header(0, -0.4, 0, 0, false));
    EXPECT_DOUBLE_EQ(totals.total, 99999.7);
    ASSERT_TRUE(lines[0].costs && lines[1].costs && lines[0].amount && lines[1].amount);
    EXPECT_DOUBLE_EQ(*lines[0].costs, 1.0);
    EXPECT_DOUBLE_EQ(*lines[1].costs, 0.09999);
    EXPECT_NEAR(*lines[0].amount + *lines[1].amount, 99999.7, 1e-6);
}

// The balance due is the total less what was paid.
TEST(RecalcReceiptTest, BalanceDueLessPaid)
{
    std::vector<ReceiptLine> lines { line(2, 50.0, false) };
    EXPECT_DOUBLE_EQ(RecalcReceipt::run(lines, header(0, 0, 0, 0, false, false, 0, 30)).balanceDue, 70);
}

// Subtotal lines sum the lines since the last one (or since their group
// line); a group's closing line sums its components, gives up its own
// received quantity and price, and neither takes a landed cost.
TEST(RecalcReceiptTest, SubtotalAndGroupLines)
{
    std::vector<ReceiptLine> lines { line(1, 10.0, true),         line(2, 10.0, false),
                                     line(1, 0.0, false, 6),      line(1, 8.0, false, 7),
                                     line(2, 1.5, false),         line(3, 2.0, false, 77) };
    const auto totals = RecalcReceipt::run(lines, header(0, 0, 0, 0, false));
    EXPECT_DOUBLE_EQ(totals.total, 41);
    EXPECT_EQ(lines[2].amount, 30.0);
    EXPECT_FALSE(lines[2].taxable);
    EXPECT_EQ(lines[5].amount, 3.0);
    EXPECT_EQ(lines[5].received, 0);
    EXPECT_EQ(lines[5].price, 0.0);
    EXPECT_FALSE(lines[2].costs.has_value());
    EXPECT_FALSE(lines[5].costs.has_value());
    EXPECT_EQ(lines[4].costs, 1.5);
}

// A discount line takes a per cent of the line before it.
TEST(RecalcReceiptTest, DiscountLineTakesPerCentOfLineBefore)
{
    std::vector<ReceiptLine> lines { line(1, 40.0, false), line(1, 0.0, false, 6), line(0, -10.0, false, 8) };
    const auto totals = RecalcReceipt::run(lines, header(0, 0, 0, 0, false));
    EXPECT_DOUBLE_EQ(totals.subTotal, 36);
}

// Unit costs keep 5 decimals, as prices do; a half goes to the even digit,
// also where the binary value lies just under or over the half.
TEST(RecalcReceiptTest, CostRoundsHalfToEven)
{
    const std::pair<double, double> cases[] = {
        { 1.000025, 1.00002 }, { 1.000035, 1.00004 }, { 2.000015, 2.00002 }, { 0.000005, 0.0 },
        { -1.000025, -1.00002 }, { 1.0000251, 1.00003 }, { 1.6666666, 1.66667 }, { 10.999999, 11.0 },
    };
    for (auto [value, rounded] : cases)
        EXPECT_DOUBLE_EQ(RecalcReceipt::roundCost(value), rounded) << value;
}

ReceiptLine subtotal()
{
    return line(0, 0.0, false, ReceiptLine::SubtotalType);
}

// The sum of the line amounts, as stored.
Money amountsOf(const std::vector<ReceiptLine> &lines)
{
    Money sum;
    for (const ReceiptLine &l : lines) {
        if (!l.isComputed())
            sum += Money::fromDouble(l.amount.value_or(0));
    }
    return sum;
}

// Receipts whose shares were worked out by hand as fractions: a tax no
// line carries, a price of more places than the amounts, costs whose
// rounding one line used to take, and discount lines. Each unit costs its
// share within a unit of the fifth place; where only one cost lies that
// near, that cost.
TEST(RecalcReceiptTest, EachUnitCostsItsShareOfTheReceipt)
{
    const struct
    {
        const char *name;
        std::vector<ReceiptLine> lines;
        double typedTax, shipping, taxRate;
        bool calcTax, taxShipping;
        int decimals;
        double total;
        std::vector<double> shares;                 // per unit, -1 for a line of no share
        std::vector<std::optional<double>> costs;  // where the share fixes it
    } cases[] = {
        // 508 / 501 of each price.
        { "a typed tax and no taxed line", { line(100, 5), line(2, 0.5) }, 7, 0, 0, false, false, 2, 508,
          { 5.0698602794, 0.5069860279 }, { 5.06986, 0.50699 } },
        // Tax on shipping only: 3.35, on all goods as the shipping is.
        { "tax shipping and no taxed line", { line(3, 0.002), line(10, 20) }, 0, 40, 8.375, true, true, 2, 243.36,
          { 0.0024334870, 24.3348699539 }, { 0.00243, 24.33487 } },
        { "five places at two", { line(1, 1.23456) }, 0, 0, 0, false, false, 2, 1.23, { 1.23456 }, { 1.23456 } },
        { "five places of seven units", { line(7, 1.23456) }, 0, 0, 0, false, false, 2, 8.64, { 1.23456 },
          { 1.23456 } },
        { "a price below the whole unit", { line(1, 0.35) }, 0, 0, 0, false, false, 0, 0, { 0.35 }, { 0.35 } },
        { "a small line after a large one", { line(9999, 0.33333), line(1, 0.01) }, 0, 12.34, 0, false, false, 2,
          3345.32, { 0.3345641197, 0.0100370240 }, { std::nullopt, std::nullopt } },
        { "one unit after 39,411", { line(39411, 0.12347), line(1, 1) }, 0, 7.77, 0, false, false, 2, 4874.85,
          { 0.1236671126, 1.0015964410 }, { std::nullopt, std::nullopt } },
        // 110 / 120 of each price; the discount line itself costs nothing.
        { "a fixed discount line", { line(10, 10), line(1, -10, false, ReceiptLine::FixedDiscountType), line(5, 4) }, 0, 0, 0, false, false, 2,
          110, { 9.1666666667, -1, 3.6666666667 }, { std::nullopt, 0, std::nullopt } },
        // 10 % of the subtotal's 25.00, on the goods it sums.
        { "a per cent under a subtotal", { line(2, 10), line(1, 5), subtotal(), line(0, -10, false, 8), line(1, 20) },
          0, 0, 0, false, false, 2, 42.5, { 9, 4.5, -1, -1, 20 }, { 9, 4.5, std::nullopt, 0, 20 } },
        { "a per cent under a line", { line(2, 10), line(0, -10, false, 8), line(1, 5) }, 0, 0, 0, false, false,
          2, 23, { 9, -1, 5 }, { 9, 0, 5 } },
        // 4.00 off the 40.00 bought since the subtotal.
        { "a fixed amount after a subtotal",
          { line(1, 10), subtotal(), line(1, 30), line(1, 10), line(1, -4, false, ReceiptLine::FixedDiscountType), line(1, 7) }, 0, 0, 0, false,
          false, 2, 53, { 10, -1, 27, 9, -1, 7 }, { 10, std::nullopt, 27, 9, 0, 7 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReceiptLine> lines = c.lines;
        ReceiptHeaderInput h;
        h.typedTax = c.typedTax;
        h.shipping = c.shipping;
        h.taxRate = c.taxRate;
        h.calcTax = c.calcTax;
        h.taxShipping = c.taxShipping;
        h.amountDecimals = c.decimals;
        EXPECT_DOUBLE_EQ(RecalcReceipt::run(lines, h).total, c.total);
        EXPECT_EQ(amountsOf(lines), Money::fromDouble(c.total));
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.costs[i]) {
                EXPECT_EQ(lines[i].costs, c.costs[i]);
            }
            if (c.shares[i] >= 0) {
                ASSERT_TRUE(lines[i].costs);
                EXPECT_LT(std::fabs(*lines[i].costs - c.shares[i]), 0.00001);
            }
        }
    }
}

// The vendor's bill, worked by hand: each line's own discount line first,
// then the header's "Discount %" and the tax on what each line then comes
// to. 10 x 10.00 with 20 % off under it and 10 x 10.00, 10 % off the
// receipt: 72.00 and 90.00 (7.20 and 9.00 a unit); 10 % tax on both: 88.00
// and 110.00, whether the discount line is marked taxed or not; 80 % off
// the line and 80 % off the receipt: 4.00 and 20.00. The tax is taken on
// the taxed goods net of the discounts on them: a discount marked taxed
// under an untaxed line takes nothing off it (10.00 on the 100.00 taxed),
// a discount past its line's amount nets it 0 and comes off the whole
// receipt, and a discount past all the goods leaves no tax below 0.
TEST(RecalcReceiptTest, EachLinesOwnDiscountComesBeforeTheHeadersDiscountAndTax)
{
    const struct
    {
        const char *name;
        std::vector<ReceiptLine> lines;
        double discountPercent, typedDiscount, rate;
        double tax, total;
        std::vector<double> costs, amounts;
    } cases[] = {
        { "10 % off after a line's 20 %", { line(10, 10.0), line(1, -20, false, 8), line(10, 10.0) }, 10, 0, 0, 0, 162,
          { 7.2, 0, 9 }, { 72, 0, 90 } },
        { "tax after a line's 20 %", { line(10, 10.0, true), line(1, -20, true, 8), line(10, 10.0, true) }, 0, 0, 10,
          18, 198, { 8.8, 0, 11 }, { 88, 0, 110 } },
        { "tax after a line's 20 % not marked taxed",
          { line(10, 10.0, true), line(1, -20, false, 8), line(10, 10.0, true) }, 0, 0, 10, 18, 198, { 8.8, 0, 11 },
          { 88, 0, 110 } },
        { "80 % off after a line's 80 %", { line(10, 10.0), line(1, -80, false, 8), line(10, 10.0) }, 80, 0, 0, 0, 24,
          { 0.4, 0, 2 }, { 4, 0, 20 } },
        { "a taxed discount under an untaxed line",
          { line(10, 10.0), line(1, -50, true, 8), line(1, 100.0, true) }, 0, 0, 10, 10, 160, { 5, 0, 110 },
          { 50, 0, 110 } },
        { "a discount past its line", { line(1, 100.0, true), line(1, -150, true, 8), line(1, 100.0, true) }, 0, 0, 10,
          5, 55, { 0, 0, 55 }, { 0, 0, 55 } },
        { "a discount past all the goods", { line(1, 10.0, true) }, 0, -15, 10, 0, -5, { -5 }, { -5 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ReceiptLine> lines = c.lines;
        const auto totals = RecalcReceipt::run(lines, header(c.discountPercent, c.typedDiscount, 0, c.rate, c.rate != 0));
        EXPECT_DOUBLE_EQ(totals.total, c.total);
        EXPECT_DOUBLE_EQ(totals.tax.value_or(0), c.tax);
        ASSERT_EQ(lines.size(), c.costs.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].costs, c.costs[i]);
            EXPECT_EQ(lines[i].amount, c.amounts[i]);
        }
    }
}

// A cost rounds once, on its exact decimal value: 600.000005 exactly is a
// half and goes to the even digit; 600.0000050000000005 is past the half.
TEST(RecalcReceiptTest, CostsRoundOnTheirExactValue)
{
    const struct
    {
        double received, price, shipping, cost;
    } cases[] = {
        { 2000, 600, 0.01, 600 },
        { 2000, 600.00001, 0.01, 600.00002 },
        { 99999.99999, 600, 0.5, 600.00001 },
    };
    for (const auto &c : cases) {
        std::vector<ReceiptLine> lines { line(c.received, c.price) };
        ReceiptHeaderInput h;
        h.shipping = c.shipping;
        RecalcReceipt::run(lines, h);
        EXPECT_EQ(lines[0].costs, c.cost) << c.received << " @ " << c.price;
    }
}

}  // namespace
