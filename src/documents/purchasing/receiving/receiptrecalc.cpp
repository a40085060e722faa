#include "documents/purchasing/receiving/receiptrecalc.h"

#include "core/values/money.h"
#include "core/values/moneyspread.h"

#include <algorithm>
#include <cmath>

namespace tiz::documents {

double RecalcReceipt::roundCost(double value)
{
    const double scaled = value * 1000.0;
    const double floor = std::floor(scaled);
    const double fraction = scaled - floor;
    // A half within the binary error of the value: the even neighbour.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scaled));
    double rounded;
    if (std::fabs(fraction - 0.5) <= tolerance)
        rounded = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
    else
        rounded = std::round(scaled);
    return rounded / 1000.0;
}

namespace {

    using core::DecimalNumber;
    using core::Money;
    using core::MoneySpread;

    // Pass 1: purchase sums, of each line's amount rounded to the amount
    // decimals; subtotal and closing lines take their sums.
    struct ReceiptSums
    {
        Money all;      // S
        Money taxable;  // T
    };

    ReceiptSums sumLines(std::vector<ReceiptLine> &lines, int decimals)
    {
        ReceiptSums sums;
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

    // A line's cost times its quantity, exact to money's four places.
    Money costed(double cost, double received)
    {
        return Money::product(DecimalNumber::fromDouble(cost), DecimalNumber::fromDouble(received), Money::kDecimals);
    }

    // Pass 2: each unit's landed cost, which keeps its own three decimals.
    // The last received line takes what the costs' rounding left of the
    // total into its cost; the line amounts are then the costed amounts at
    // the amount decimals, the cents of their rounding spread over the
    // lines, so that they add up to the total and no cost takes them.
    void landLines(std::vector<ReceiptLine> &lines, const ReceiptTotals &totals, Money total, int decimals)
    {
        std::vector<size_t> withAmount;
        std::vector<Money> exact;
        Money landed;  // A
        for (size_t i = 0; i < lines.size(); ++i) {
            ReceiptLine &line = lines[i];
            if (line.isComputed())
                continue;
            const double base = line.received == 0 ? 0 : line.price.value_or(0) * totals.spread;
            if (line.taxable && !line.price) {
                // The tax share of a line without a price is unknown.
                line.costs.reset();
                line.amount.reset();
                continue;
            }
            const double share = line.taxable ? totals.taxShare * *line.price : 0;
            line.costs = RecalcReceipt::roundCost(base + share);
            withAmount.push_back(i);
            exact.push_back(costed(*line.costs, line.received));
            landed += exact.back();
        }
        for (size_t i = lines.size(); i-- > 0;) {
            ReceiptLine &last = lines[i];
            if (last.received == 0)
                continue;
            if (!last.isComputed() && last.costs) {
                const auto at = std::find(withAmount.begin(), withAmount.end(), i);
                Money &own = exact[size_t(at - withAmount.begin())];
                last.costs = RecalcReceipt::roundCost((own + total - landed).toDouble() / last.received);
                own = costed(*last.costs, last.received);
            }
            break;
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
    totals.taxShare = t.isZero() ? 0 : tax.toDouble() / t.toDouble();

    landLines(lines, totals, total, decimals);
    return totals;
}

}  // namespace tiz::documents
