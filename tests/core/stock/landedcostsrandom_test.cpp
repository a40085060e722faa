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
// taxes, discount lines taxed or not and some past their line's amount, 0 to
// 3 amount decimals) against a recomputation of their tax and shares written
// apart, in the order the vendor bills: each line's own discount lines, then
// the header's discount, shipping and tax on what the lines then come to.
// Whole numbers of the smallest units for what is typed and shown,
// quadruple precision for the shares.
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
        l.taxed = chance(2);
        if (kind == kPercent) {
            l.received = chance(2) ? 0 : 100000;
            l.price = chance(5) ? -Int(between(5000000, 15000000)) : -Int(between(1, 5000000));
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
        } else {
            l.taxed = false;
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

// A receipt's lines as the vendor bills them: what each line shows, and
// each discount line's amount with the goods it discounts (empty: all).
struct Billed
{
    std::vector<Int> bought, shown;  // 10^-10, 10^-decimals
    std::vector<size_t> goods;
    struct Discount
    {
        Int shown, exact;  // 10^-decimals; 10^-10 (a per cent as shown, a fixed amount as typed)
        std::vector<size_t> goods;
    };
    std::vector<Discount> discounts;
};

Billed billedOf(const TypedReceipt &r)
{
    const size_t n = r.lines.size();
    const Int toTen = power(10 - r.decimals);
    Billed b;
    b.bought.assign(n, 0);
    b.shown.assign(n, 0);
    std::vector<std::vector<size_t>> summed(n);  // the goods a line's amount stands for
    std::vector<size_t> sinceSubtotal;
    Int runningShown = 0;
    bool subtotalSeen = false;
    for (size_t i = 0; i < n; ++i) {
        const TypedLine &l = r.lines[i];
        if (l.kind == kSubtotal) {
            b.shown[i] = runningShown;
            summed[i] = sinceSubtotal;
            runningShown = 0;
            sinceSubtotal.clear();
            subtotalSeen = true;
            continue;
        }
        if (l.kind == kPercent) {
            const Int before = i == 0 ? 0 : b.shown[i - 1];
            b.shown[i] = roundedDivision(before * l.price, 100 * 100000);
        } else {
            b.shown[i] = roundedDivision(l.received * l.price, toTen);
        }
        runningShown += b.shown[i];
        if (l.kind == kGoods) {
            b.bought[i] = l.received * l.price;
            summed[i] = { i };
            sinceSubtotal.push_back(i);
            b.goods.push_back(i);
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
        b.discounts.push_back({ b.shown[i], l.kind == kPercent ? b.shown[i] * toTen : l.received * l.price, goods });
    }
    return b;
}

// Each goods line's amount after its own discount lines, as a multiple of
// its amount: a line they take below 0 nets 0, and the rest comes off all.
struct Nets
{
    std::vector<Quad> factor;
    Quad net = 0, offAll = 0;
};

Nets netsOf(const Billed &b, const std::vector<Int> &amount, bool exact)
{
    Nets nets;
    nets.factor.assign(amount.size(), 1);
    for (const Billed::Discount &d : b.discounts) {
        const Int charge = exact ? d.exact : d.shown;
        Int base = 0;
        for (const size_t g : d.goods)
            base += amount[g];
        if (base == 0) {
            nets.offAll += Quad(charge);
            continue;
        }
        for (const size_t g : d.goods)
            nets.factor[g] += Quad(charge) / Quad(base);
    }
    nets.net = 0;
    for (const size_t g : b.goods) {
        if (amount[g] > 0 && nets.factor[g] < 0) {
            nets.offAll += Quad(amount[g]) * nets.factor[g];
            nets.factor[g] = 0;
        }
        nets.net += Quad(amount[g]) * nets.factor[g];
    }
    return nets;
}

// The taxed goods net of the discounts on them, before the tax's rounding:
// 10^-decimals.
Quad taxedGoods(const TypedReceipt &r, const Billed &b, Int discount)
{
    const Nets nets = netsOf(b, b.shown, false);
    Quad taxed = 0;
    for (const size_t g : b.goods) {
        if (r.lines[g].taxed)
            taxed += Quad(b.shown[g]) * nets.factor[g];
    }
    const Quad off = nets.offAll + Quad(discount);
    return nets.net != 0 ? taxed + taxed * off / nets.net : taxed;
}

// What each unit's share of the receipt is, worked out from the lines as
// typed and the header's figures as the receipt shows them.
struct Shares
{
    std::vector<std::optional<Quad>> unit;  // per goods line received
    Quad value = 0;                          // what the landed goods are worth
};

Shares sharesOf(const TypedReceipt &r, const Billed &b, Int discount, Int tax)
{
    const Int toTen = power(10 - r.decimals);
    const Nets nets = netsOf(b, b.bought, true);
    Quad onAll = nets.offAll + Quad((discount + r.shipping) * toTen);
    Quad taxBase = 0, bought = 0, discounts = 0;
    for (const size_t g : b.goods) {
        bought += Quad(b.bought[g]);
        if (r.lines[g].taxed)
            taxBase += Quad(b.bought[g]) * nets.factor[g];
    }
    for (const Billed::Discount &d : b.discounts)
        discounts += Quad(d.exact);
    if (taxBase == 0)
        onAll += Quad(tax * toTen);
    Shares shares;
    shares.value = bought;
    if (nets.net != 0 || bought != 0)
        shares.value += discounts + Quad((discount + r.shipping + tax) * toTen);
    shares.value /= Quad(kTenPlaces);
    shares.unit.assign(r.lines.size(), std::nullopt);
    for (const size_t g : b.goods) {
        if (r.lines[g].received == 0)
            continue;
        const Quad f = nets.factor[g];
        Quad factor = f;
        if (r.lines[g].taxed && taxBase != 0)
            factor += f * Quad(tax * toTen) / taxBase;
        if (nets.net != 0)
            factor += f * onAll / nets.net;
        else if (bought != 0)
            factor += onAll / bought;
        shares.unit[g] = Quad(r.lines[g].price) / Quad(100000) * factor;
    }
    return shares;
}

Int unitsOf(double value, int places)
{
    return Int(std::llround(value * double(power(places))));
}

// 2,000 receipts: a computed tax on the taxed goods net of the discounts
// on them, never below 0; every unit within a unit of the fifth place of
// its share (never below 0 for a share of 0 or more, nor for goods bought
// for more than 0 on a receipt worth more than 0), a discount line at no
// cost of its own, the costs worth the receipt's landed value within half
// a unit of the fifth place of its largest line, and amounts at the amount
// decimals that add up to the total.
TEST(LandedCostsRandomTest, EveryUnitCostsItsShareWithinTheRoundingOfItsOwnFigures)
{
    Typist typist(20261216);
    for (int k = 0; k < 2000; ++k) {
        const TypedReceipt typed = typist.receipt();
        std::vector<ReceiptLine> lines = linesOf(typed);
        const auto totals = RecalcReceipt::run(lines, headerOf(typed));
        const Int discount = totals.discount ? unitsOf(*totals.discount, typed.decimals) : typed.typedDiscount;
        const Int tax = totals.tax ? unitsOf(*totals.tax, typed.decimals) : typed.typedTax;
        const Billed billed = billedOf(typed);
        SCOPED_TRACE(testing::Message() << "receipt " << k << " at " << typed.decimals << " places");
        if (typed.calcTax) {
            // Rounded once at the amount decimals, then its per cent once.
            Quad taxed = taxedGoods(typed, billed, discount);
            taxed = taxed < 0 ? 0 : taxed;
            const Quad base = taxed + (typed.taxShipping ? Quad(typed.shipping) : 0);
            const Quad rate = Quad(typed.taxRate) / Quad(100000);
            EXPECT_GE(tax, 0);
            EXPECT_LE(double(magnitude(Quad(tax) - base * rate)), 0.5 + double(rate) * 0.5 + 1e-9)
                << "tax " << *totals.tax << " on " << double(base);
        }
        const Shares shares = sharesOf(typed, billed, discount, tax);
        const Int worth = unitsOf(totals.subTotal, typed.decimals) + typed.shipping;
        const bool worthMore = worth > Int(lines.size()) && tax >= 0;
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
            if (share >= 0 || (worthMore && typed.lines[i].price > 0)) {
                EXPECT_GE(cost, 0) << "share " << double(share);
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
