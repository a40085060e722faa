#include "core/stock/receiptrecalc.h"
#include "core/values/decimals/money.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

using tiz::core::Money;
using tiz::core::ReceiptHeaderInput;
using tiz::core::ReceiptLine;
using tiz::core::RecalcReceipt;

// Random receipts (large quantities, five-place prices, typed and computed
// taxes, discount lines, 0 to 3 amount decimals) against a recomputation of
// their shares written apart: whole numbers of the smallest units for what
// is typed and shown, quadruple precision for the shares.
namespace landedcostsrandom_test {

__extension__ typedef __int128 Int;
__extension__ typedef __float128 Quad;

constexpr int kGoods = 2, kSubtotal = 6, kPercent = 8, kFixed = 101;
constexpr Int kTenPlaces = 10000000000;  // a quantity x price is whole in 10^-10

Int power(int exponent)
{
    Int p = 1;
    while (exponent-- > 0)
        p *= 10;
    return p;
}

// `value` / `divisor`, a half away from zero.
Int roundedDivision(Int value, Int divisor)
{
    const Int half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

Quad magnitude(Quad value)
{
    return value < 0 ? -value : value;
}

struct TypedLine
{
    int kind = kGoods;
    Int received = 0, price = 0;  // 10^-5; a per cent line's price is its per cent
    bool taxed = false;
};

struct TypedReceipt
{
    std::vector<TypedLine> lines;
    int decimals = 2;
    Int typedDiscount = 0, shipping = 0, typedTax = 0;  // 10^-decimals
    Int discountPercent = 0, taxRate = 0;              // 10^-3
    bool calcTax = false, taxShipping = false;
};

class Typist
{
public:
    explicit Typist(unsigned seed) : m_random(seed) {}

    TypedReceipt receipt()
    {
        TypedReceipt r;
        r.decimals = pick({ 0, 0, 2, 2, 3 });
        const int count = between(1, 12);
        for (int i = 0; i < count; ++i)
            r.lines.push_back(lineOf(pick({ kGoods, kGoods, kGoods, kGoods, kGoods, kSubtotal, kPercent, kFixed })));
        if (std::none_of(r.lines.begin(), r.lines.end(), [](const TypedLine &l) { return l.kind == kGoods; }))
            r.lines.push_back(lineOf(kGoods));
        const Int unit = power(r.decimals);
        if (chance(3))
            r.discountPercent = between(1, 30000);
        else if (chance(3))
            r.typedDiscount = -between(0, 50) * unit - between(0, int(unit) - 1);
        if (chance(2))
            r.shipping = between(0, 200) * unit + between(0, int(unit) - 1);
        r.calcTax = chance(2);
        r.taxShipping = chance(2);
        if (r.calcTax)
            r.taxRate = between(0, 12000);
        else if (chance(2))
            r.typedTax = between(0, 90) * unit + between(0, int(unit) - 1);
        return r;
    }

private:
    TypedLine lineOf(int kind)
    {
        TypedLine l;
        l.kind = kind;
        if (kind == kPercent) {
            l.received = chance(2) ? 0 : 100000;
            l.price = -Int(between(1, 5000000));
        } else if (kind == kFixed) {
            l.received = 100000;
            l.price = -Int(between(1, 5000)) * 1000;
        } else if (kind == kGoods) {
            const int size = between(0, 9);
            l.received = size == 0   ? 0
                         : size < 4  ? Int(between(1, 20)) * 100000
                         : size < 7  ? Int(between(1000, 100000)) * 100000
                                     : Int(between(1, 999999)) * 1000 + between(0, 999);
            l.price = chance(4) ? Int(between(1, 99999)) : Int(between(0, 99999)) * 100000 / 10 + between(0, 99999);
            l.taxed = chance(2);
        }
        return l;
    }

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int oneIn) { return between(1, oneIn) == 1; }
    int pick(std::initializer_list<int> values) { return *(values.begin() + between(0, int(values.size()) - 1)); }

    std::mt19937 m_random;
};

double asDouble(Int units, int places)
{
    return double(units) / double(power(places));
}

std::vector<ReceiptLine> linesOf(const TypedReceipt &r)
{
    std::vector<ReceiptLine> lines;
    for (const TypedLine &t : r.lines) {
        ReceiptLine l;
        l.itemType = t.kind;
        l.received = asDouble(t.received, 5);
        l.price = asDouble(t.price, 5);
        l.taxable = t.taxed;
        lines.push_back(l);
    }
    return lines;
}

ReceiptHeaderInput headerOf(const TypedReceipt &r)
{
    ReceiptHeaderInput h;
    h.amountDecimals = r.decimals;
    h.discountPercent = asDouble(r.discountPercent, 3);
    h.typedDiscount = asDouble(r.typedDiscount, r.decimals);
    h.shipping = asDouble(r.shipping, r.decimals);
    h.typedTax = asDouble(r.typedTax, r.decimals);
    h.taxRate = asDouble(r.taxRate, 3);
    h.calcTax = r.calcTax;
    h.taxShipping = r.taxShipping;
    return h;
}

// What each unit's share of the receipt is, worked out from the lines as
// typed and the header's figures as the receipt shows them.
struct Shares
{
    std::vector<std::optional<Quad>> unit;  // per goods line received
    Quad value = 0;                          // what the landed goods are worth
};

Shares sharesOf(const TypedReceipt &r, Int discount, Int tax)
{
    const size_t n = r.lines.size();
    const Int toTen = power(10 - r.decimals);
    std::vector<Int> bought(n, 0), shown(n, 0);
    std::vector<std::vector<size_t>> summed(n);  // the goods a line's amount stands for
    std::vector<size_t> sinceSubtotal, all;
    Int runningShown = 0;
    bool subtotalSeen = false;
    // Each discount line's charge and the goods it falls on (empty: all).
    std::vector<std::pair<Int, std::vector<size_t>>> discounts;
    for (size_t i = 0; i < n; ++i) {
        const TypedLine &l = r.lines[i];
        if (l.kind == kSubtotal) {
            shown[i] = runningShown;
            summed[i] = sinceSubtotal;
            runningShown = 0;
            sinceSubtotal.clear();
            subtotalSeen = true;
            continue;
        }
        if (l.kind == kPercent) {
            const Int before = i == 0 ? 0 : shown[i - 1];
            shown[i] = roundedDivision(before * l.price, 100 * 100000);
        } else {
            shown[i] = roundedDivision(l.received * l.price, toTen);
        }
        runningShown += shown[i];
        if (l.kind == kGoods) {
            bought[i] = l.received * l.price;
            summed[i] = { i };
            sinceSubtotal.push_back(i);
            all.push_back(i);
            continue;
        }
        std::vector<size_t> goods;
        if (i > 0 && r.lines[i - 1].kind != kGoods)
            goods = summed[i - 1];
        else if (i > 0 && l.kind == kPercent)
            goods = { i - 1 };
        else if (i > 0 && subtotalSeen)
            goods = sinceSubtotal;
        summed[i] = goods;
        discounts.push_back({ l.kind == kPercent ? shown[i] * toTen : l.received * l.price, goods });
    }
    auto baseOf = [&bought](const std::vector<size_t> &goods) {
        Int base = 0;
        for (const size_t g : goods)
            base += bought[g];
        return base;
    };
    std::vector<size_t> taxedGoods;
    for (const size_t g : all) {
        if (r.lines[g].taxed)
            taxedGoods.push_back(g);
    }
    Int onAll = (discount + r.shipping) * toTen;
    const Int taxBase = baseOf(taxedGoods);
    if (taxBase == 0)
        onAll += tax * toTen;
    std::vector<Quad> factor(n, 1);
    Shares shares;
    for (const Int b : bought)
        shares.value += Quad(b);
    if (taxBase != 0) {
        for (const size_t g : taxedGoods)
            factor[g] += Quad(tax * toTen) / Quad(taxBase);
        shares.value += Quad(tax * toTen);
    }
    for (const auto &[charge, goods] : discounts) {
        const Int base = baseOf(goods);
        if (base == 0) {
            onAll += charge;
            continue;
        }
        for (const size_t g : goods)
            factor[g] += Quad(charge) / Quad(base);
        shares.value += Quad(charge);
    }
    const Int allBase = baseOf(all);
    if (allBase != 0) {
        for (const size_t g : all)
            factor[g] += Quad(onAll) / Quad(allBase);
        shares.value += Quad(onAll);
    }
    shares.unit.assign(n, std::nullopt);
    for (const size_t g : all) {
        if (r.lines[g].received != 0)
            shares.unit[g] = Quad(r.lines[g].price) / Quad(100000) * factor[g];
    }
    shares.value /= Quad(kTenPlaces);
    return shares;
}

Int unitsOf(double value, int places)
{
    return Int(std::llround(value * double(power(places))));
}

// 2,000 receipts: every unit within a unit of the fifth place of its share
// (never below 0 for a share of 0 or more), a discount line at no cost of
// its own, the costs worth the receipt's landed value within half a unit of
// the fifth place of its largest line, and amounts at the amount decimals that
// add up to the total.
TEST(LandedCostsRandomTest, EveryUnitCostsItsShareWithinTheRoundingOfItsOwnFigures)
{
    Typist typist(20261216);
    for (int k = 0; k < 2000; ++k) {
        const TypedReceipt typed = typist.receipt();
        std::vector<ReceiptLine> lines = linesOf(typed);
        const auto totals = RecalcReceipt::run(lines, headerOf(typed));
        const Int discount = totals.discount ? unitsOf(*totals.discount, typed.decimals) : typed.typedDiscount;
        const Int tax = totals.tax ? unitsOf(*totals.tax, typed.decimals) : typed.typedTax;
        const Shares shares = sharesOf(typed, discount, tax);
        SCOPED_TRACE(testing::Message() << "receipt " << k << " at " << typed.decimals << " places");
        Quad costed = 0;
        Quad largest = 0;
        Money amounts;
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const ReceiptLine &l = lines[i];
            if (l.isComputed())
                continue;
            ASSERT_TRUE(l.costs && l.amount);
            const Int cost = unitsOf(*l.costs, 5);
            EXPECT_DOUBLE_EQ(*l.costs, asDouble(cost, 5));
            const Money amount = Money::fromDouble(*l.amount);
            EXPECT_EQ(amount, amount.rounded(typed.decimals));
            amounts += amount;
            if (l.isDiscountLine()) {
                EXPECT_EQ(cost, 0);
                EXPECT_TRUE(amount.isZero());
                continue;
            }
            if (!shares.unit[i])
                continue;
            const Quad share = *shares.unit[i];
            EXPECT_LT(double(magnitude(Quad(cost) / Quad(100000) - share)), 0.00001)
                << "cost " << *l.costs << " share " << double(share);
            if (share >= 0) {
                EXPECT_GE(cost, 0);
            }
            const Quad received = Quad(typed.lines[i].received) / Quad(100000);
            costed += received * Quad(cost) / Quad(100000);
            largest = std::max(largest, magnitude(received));
        }
        EXPECT_EQ(amounts, Money::fromDouble(totals.total));
        EXPECT_LE(double(magnitude(costed - shares.value)), double(largest) * 0.000005 + 1e-12)
            << "costs " << double(costed) << " value " << double(shares.value);
    }
}

}  // namespace landedcostsrandom_test
