#include "core/stock/receiptrecalc.h"
#include "core/values/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

using tiz::core::Money;
using tiz::core::ReceiptHeaderInput;
using tiz::core::ReceiptLine;
using tiz::core::RecalcReceipt;

namespace landedcosts_test {

constexpr int kGoods = 2, kSubtotal = 6, kPercent = 8, kFixed = 101;

ReceiptLine line(double received, double price, bool taxable = false, int itemType = kGoods)
{
    ReceiptLine l;
    l.received = received;
    l.price = price;
    l.taxable = taxable;
    l.itemType = itemType;
    return l;
}

ReceiptLine subtotal()
{
    return line(0, 0, false, kSubtotal);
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
TEST(LandedCostsTest, EachUnitCostsItsShareOfTheReceipt)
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
        { "a fixed discount line", { line(10, 10), line(1, -10, false, kFixed), line(5, 4) }, 0, 0, 0, false, false, 2,
          110, { 9.1666666667, -1, 3.6666666667 }, { std::nullopt, 0, std::nullopt } },
        // 10 % of the subtotal's 25.00, on the goods it sums.
        { "a per cent under a subtotal", { line(2, 10), line(1, 5), subtotal(), line(0, -10, false, kPercent), line(1, 20) },
          0, 0, 0, false, false, 2, 42.5, { 9, 4.5, -1, -1, 20 }, { 9, 4.5, std::nullopt, 0, 20 } },
        { "a per cent under a line", { line(2, 10), line(0, -10, false, kPercent), line(1, 5) }, 0, 0, 0, false, false,
          2, 23, { 9, -1, 5 }, { 9, 0, 5 } },
        // 4.00 off the 40.00 bought since the subtotal.
        { "a fixed amount after a subtotal",
          { line(1, 10), subtotal(), line(1, 30), line(1, 10), line(1, -4, false, kFixed), line(1, 7) }, 0, 0, 0, false,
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

// A cost rounds once, on its exact decimal value: 600.000005 exactly is a
// half and goes to the even digit; 600.0000050000000005 is past the half.
TEST(LandedCostsTest, CostsRoundOnTheirExactValue)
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

}  // namespace landedcosts_test
