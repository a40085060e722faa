#include "core/stock/receiptrecalc.h"

#include "core/stock/discountedgoods.h"
#include "core/stock/exactfraction.h"
#include "core/stock/landedcosts.h"
#include "core/stock/netgoods.h"
#include "core/values/decimals/decimalnumber.h"
#include "core/values/decimals/money.h"
#include "core/values/decimals/moneyspread.h"
#include "core/values/decimals/widedecimal.h"

#include <algorithm>
#include <cmath>

namespace tiz::core {

double RecalcReceipt::roundCost(double value)
{
    const DecimalNumber decimal = DecimalNumber::fromDouble(value);
    const ExactFraction exact(BigInteger(widedecimal::Wide(decimal.mantissa())),
                              BigInteger(widedecimal::powerOfTen(decimal.scale())));
    const widedecimal::Wide scale = widedecimal::powerOfTen(kCostPlaces);
    return double((exact * ExactFraction(scale)).nearest().whole) / double(scale);
}

namespace {

    // Pass 1: purchase sums, of each line's amount rounded to the amount
    // decimals; subtotal and closing lines take their sums.
    struct ReceiptSums
    {
        Money all;                 // S
        std::vector<Money> bought; // each line's a (0 on subtotal and closing lines)
    };

    ReceiptSums sumLines(std::vector<ReceiptLine> &lines, int decimals)
    {
        ReceiptSums sums;
        sums.bought.assign(lines.size(), Money());
        Money sinceSubtotal, sinceGroup, groupTotal;
        bool groupOpen = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            ReceiptLine &line = lines[i];
            if (line.itemType == ReceiptLine::SubtotalType) {
                line.amount = (groupOpen ? sinceGroup : sinceSubtotal).toDouble();
                line.taxable = false;
                sinceSubtotal = {};
                sinceGroup = {};
                continue;
            }
            if (line.itemType == ReceiptLine::ClosingType) {
                line.amount = groupTotal.toDouble();
                line.received = 0;
                line.price = 0.0;
                line.taxable = false;
                groupOpen = false;
                sinceGroup = {};
                groupTotal = {};
                continue;
            }
            const DecimalNumber price = DecimalNumber::fromDouble(line.price.value_or(0));
            Money a = Money::product(DecimalNumber::fromDouble(line.received), price, decimals);
            if (line.isDiscount()) {
                // A per cent of the line above it as bought, or of the sum
                // a subtotal or closing line above it shows: never of a
                // landed amount, which carries this discount's own share.
                Money before;
                if (i > 0)
                    before = lines[i - 1].isComputed() ? Money::fromDouble(lines[i - 1].amount.value_or(0))
                                                       : sums.bought[i - 1];
                a = before.percent(price, decimals);
            }
            sums.bought[i] = a;
            sinceSubtotal += a;
            sinceGroup += a;
            groupTotal += a;
            sums.all += a;
            if (line.itemType == ReceiptLine::GroupType) {
                sinceGroup = {};
                groupTotal = {};
                groupOpen = true;
            }
        }
        return sums;
    }

    // The taxed goods as the tax is billed on them: each taxed line's
    // amount net of its own discount lines (NetGoods), less its share of
    // what comes off all goods (the header's discount among them), at the
    // amount decimals and never below 0; goods that net nothing share
    // nothing. A discount line's own mark does not count: it takes off what
    // its goods are taxed on, or nothing when they are not taxed.
    Money taxedGoods(const std::vector<ReceiptLine> &lines, const ReceiptSums &sums, Money discount, int decimals)
    {
        using widedecimal::Wide;
        std::vector<bool> goods(lines.size(), false);
        std::vector<Wide> amounts(lines.size(), 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            goods[i] = DiscountedGoods::isGoods(lines[i]);
            amounts[i] = sums.bought[i].units();
        }
        const NetGoods::Result net = NetGoods::of(lines, goods, amounts);
        ExactFraction taxed(Wide(0));
        for (size_t i = 0; i < lines.size(); ++i) {
            if (goods[i] && lines[i].taxable)
                taxed = taxed + NetGoods::netOf(amounts[i], net.factor[i]);
        }
        const ExactFraction off = net.onAll + ExactFraction(Wide(discount.units()));
        if (!net.net.isZero())
            taxed = taxed + taxed * off / net.net;
        const Wide step = widedecimal::powerOfTen(Money::kDecimals - decimals);
        const ExactFraction steps = taxed * ExactFraction(BigInteger(Wide(1)), BigInteger(step));
        const Wide units = steps.nearest(ExactFraction::Halves::AwayFromZero).whole * step;
        return units > 0 ? Money::fromUnits(std::int64_t(units)) : Money();
    }

    // Each line's amount: its share of the receipt's value, the cents of
    // their rounding spread so that they add up to the total. A line of no
    // amount (nothing received, a discount line, a unit landing at 0) takes
    // none of them, but on a receipt where no line has one.
    void landAmounts(std::vector<ReceiptLine> &lines, const LandedCosts::Result &landed, Money total, int decimals)
    {
        std::vector<size_t> withAmount, withCost;
        std::vector<Money> exact;
        for (size_t i = 0; i < lines.size(); ++i) {
            ReceiptLine &line = lines[i];
            if (line.isComputed())
                continue;
            if (!landed.costs[i]) {
                line.costs.reset();
                line.amount.reset();
                continue;
            }
            line.costs = double(*landed.costs[i]) / double(widedecimal::powerOfTen(RecalcReceipt::kCostPlaces));
            line.amount = 0.0;
            if (!line.isDiscountLine())
                withCost.push_back(i);
            if (landed.landed[i].isZero())
                continue;
            withAmount.push_back(i);
            exact.push_back(landed.landed[i]);
        }
        if (withAmount.empty()) {
            withAmount = withCost;
            exact.assign(withCost.size(), Money());
        }
        const std::vector<Money> amounts = MoneySpread::spread(exact, total, decimals);
        for (size_t k = 0; k < withAmount.size(); ++k)
            lines[withAmount[k]].amount = amounts[k].toDouble();
    }

}  // namespace

ReceiptTotals RecalcReceipt::run(std::vector<ReceiptLine> &lines, const ReceiptHeaderInput &header)
{
    // Every amount by the rule of all documents: exact decimals, each figure
    // rounded once half away from zero, the total the sum of the figures.
    const int decimals = header.amountDecimals;
    ReceiptTotals totals;
    const ReceiptSums sums = sumLines(lines, decimals);
    const Money s = sums.all;
    Money discount = Money::fromDouble(header.typedDiscount);
    if (header.discountPercent != 0) {
        discount = -s.percent(DecimalNumber::fromDouble(header.discountPercent), decimals);
        totals.discount = discount.toDouble();
    }
    const Money subTotal = s + discount;
    totals.subTotal = subTotal.toDouble();
    const Money t = taxedGoods(lines, sums, discount, decimals);
    const Money shipping = Money::fromDouble(header.shipping);
    Money tax = Money::fromDouble(header.typedTax);
    if (header.calcTax) {
        tax = (header.taxShipping ? t + shipping : t).percent(DecimalNumber::fromDouble(header.taxRate), decimals);
        totals.tax = tax.toDouble();
    }
    const Money total = subTotal + shipping + tax;
    totals.total = total.toDouble();
    totals.balanceDue = (total - Money::fromDouble(header.paid)).toDouble();
    // The discount lines land first, on the goods they discount; the
    // header's discount, the shipping and the tax on what the goods then
    // come to.
    const LandedCosts::Result landed = LandedCosts::of(lines, { discount + shipping, tax, sums.bought });
    totals.spread = landed.spread;
    totals.taxShare = landed.taxShare;
    landAmounts(lines, landed, total, decimals);
    return totals;
}

}  // namespace tiz::core
