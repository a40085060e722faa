#include "core/stock/receiptrecalc.h"

#include "core/values/money.h"
#include "core/values/moneyspread.h"
#include "core/values/widedecimal.h"

#include <algorithm>
#include <cmath>

namespace tiz::core {

double RecalcReceipt::roundCost(double value)
{
    const double scale = std::pow(10.0, kCostPlaces);
    const double scaled = value * scale;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    // A half within the binary error of the value: the even neighbour.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double rounded;
    if (std::fabs(fraction - 0.5) <= tolerance)
        rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

namespace {

    // Pass 1: purchase sums, of each line's amount rounded to the amount
    // decimals; subtotal and closing lines take their sums.
    struct ReceiptSums
    {
        Money all;                 // S
        Money taxable;             // T, as bought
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
                // A per cent of the line before it, as that line holds it now.
                const Money before = Money::fromDouble(i == 0 ? 0 : lines[i - 1].amount.value_or(0));
                a = before.percent(price, decimals);
            }
            sums.bought[i] = a;
            if (line.taxable)
                sums.taxable += a;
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

    // Quantities and costs keep five places: their products are exact in
    // units of 10^-10, where money's 10^-4 units are 10^6 of them.
    using core::widedecimal::Wide;
    constexpr std::int64_t kFivePlaces = 100000;
    constexpr std::int64_t kProductPerMoneyUnit = 1000000;

    Wide fivePlaceUnits(double value)
    {
        return Wide(std::llround(value * double(kFivePlaces)));
    }

    Wide costed(double cost, double received)
    {
        return fivePlaceUnits(cost) * fivePlaceUnits(received);
    }

    // `n` / `d` to a whole number, a half going to the even one.
    Wide dividedHalfEven(Wide n, Wide d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        Wide quotient = n / d;
        Wide remainder = n % d;
        if (remainder < 0) {
            quotient -= 1;
            remainder += d;
        }
        if (2 * remainder > d || (2 * remainder == d && quotient % 2 != 0))
            quotient += 1;
        return quotient;
    }

    // A product of costed() at money's places, halves away from zero.
    Money atMoneyPlaces(Wide product)
    {
        return Money::fromUnits(std::int64_t(core::widedecimal::divideRounded(product, kProductPerMoneyUnit)));
    }

    // What a unit of a line's amount as bought lands at: the spread of the
    // discount and shipping, and for a taxable line its share of the tax.
    struct Shares
    {
        double spread = 0;  // c
        double tax = 0;     // r
    };

    double unitCost(const ReceiptLine &line, Money bought, const Shares &shares)
    {
        const double taxShare = line.taxable ? shares.tax : 0;
        // A line with nothing received lands no amount; its unit shows what
        // its tax would add.
        if (line.received == 0)
            return line.price.value_or(0) * taxShare;
        return bought.toDouble() / line.received * (shares.spread + taxShare);
    }

    // The last received line's cost takes what the rounding of the costs
    // left of the total; a cost never crosses zero for a rounding.
    void correctLast(std::vector<ReceiptLine> &lines, Wide landed, Money total)
    {
        for (size_t i = lines.size(); i-- > 0;) {
            ReceiptLine &last = lines[i];
            if (last.received == 0)
                continue;
            if (last.isComputed() || !last.costs)
                return;
            const Wide left = Wide(total.units()) * kProductPerMoneyUnit - (landed - costed(*last.costs, last.received));
            const Wide units = dividedHalfEven(left, fivePlaceUnits(last.received));
            const double corrected = double(units) / double(kFivePlaces);
            const bool crosses = *last.costs >= 0 ? corrected < 0 : corrected > 0;
            last.costs = crosses ? 0.0 : corrected;
            return;
        }
    }

    // Pass 2: each unit's landed cost, which keeps its own five places;
    // the line amounts are then the costed amounts at the amount decimals,
    // the cents of their rounding spread over the lines, so that they add
    // up to the total and no cost takes them.
    void landLines(std::vector<ReceiptLine> &lines, const std::vector<Money> &bought, const Shares &shares,
                   Money total, int decimals)
    {
        std::vector<size_t> withAmount;
        Wide landed = 0;  // A
        for (size_t i = 0; i < lines.size(); ++i) {
            ReceiptLine &line = lines[i];
            if (line.isComputed())
                continue;
            if (line.taxable && !line.price) {
                // The tax share of a line without a price is unknown.
                line.costs.reset();
                line.amount.reset();
                continue;
            }
            line.costs = RecalcReceipt::roundCost(unitCost(line, bought[i], shares));
            withAmount.push_back(i);
            landed += costed(*line.costs, line.received);
        }
        correctLast(lines, landed, total);
        std::vector<Money> exact;
        exact.reserve(withAmount.size());
        for (const size_t i : withAmount)
            exact.push_back(atMoneyPlaces(costed(*lines[i].costs, lines[i].received)));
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
    Money t = sums.taxable;
    Money discount = Money::fromDouble(header.typedDiscount);
    if (header.discountPercent != 0) {
        discount = -s.percent(DecimalNumber::fromDouble(header.discountPercent), decimals);
        totals.discount = discount.toDouble();
    }
    const Money subTotal = s + discount;
    totals.subTotal = subTotal.toDouble();
    // The taxable sum takes its share of the discount.
    if (!subTotal.isZero())
        t = s.isZero() ? t + discount : t + discount.proportion(t, s, decimals);
    const Money shipping = Money::fromDouble(header.shipping);
    Money tax = Money::fromDouble(header.typedTax);
    if (header.calcTax) {
        tax = (header.taxShipping ? t + shipping : t).percent(DecimalNumber::fromDouble(header.taxRate), decimals);
        totals.tax = tax.toDouble();
    }
    const Money total = subTotal + shipping + tax;
    totals.total = total.toDouble();
    totals.balanceDue = (total - Money::fromDouble(header.paid)).toDouble();
    totals.spread = s.isZero() ? 0 : (subTotal + shipping).toDouble() / s.toDouble();
    // The tax lands on the taxable lines in proportion to what they cost as
    // bought: their amounts carry their part of the discount through the
    // spread already.
    totals.taxShare = sums.taxable.isZero() ? 0 : tax.toDouble() / sums.taxable.toDouble();

    landLines(lines, sums.bought, { totals.spread, totals.taxShare }, total, decimals);
    return totals;
}

}  // namespace tiz::core
