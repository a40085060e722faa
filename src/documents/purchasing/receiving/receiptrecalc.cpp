#include "documents/purchasing/receiving/receiptrecalc.h"

#include "documents/totals/amountrounding.h"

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

    // Pass 1: purchase sums; subtotal and closing lines take their sums.
    struct ReceiptSums
    {
        double all = 0;      // S
        double taxable = 0;  // T
    };

    ReceiptSums sumLines(std::vector<ReceiptLine> &lines)
    {
        ReceiptSums sums;
        double sinceSubtotal = 0, sinceGroup = 0, groupTotal = 0;
        bool groupOpen = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            ReceiptLine &line = lines[i];
            if (line.itemType == ReceiptLine::SubtotalType) {
                line.amount = groupOpen ? sinceGroup : sinceSubtotal;
                line.taxable = false;
                sinceSubtotal = 0;
                sinceGroup = 0;
                continue;
            }
            if (line.itemType == ReceiptLine::ClosingType) {
                line.amount = groupTotal;
                line.received = 0;
                line.price = 0.0;
                line.taxable = false;
                groupOpen = false;
                sinceGroup = 0;
                groupTotal = 0;
                continue;
            }
            const double price = line.price.value_or(0);
            double a = line.received * price;
            if (line.isDiscount()) {
                // A per cent of the line before it, as that line holds it now.
                const double before = i == 0 ? 0 : lines[i - 1].amount.value_or(0);
                a = before * price / 100;
            }
            if (line.taxable)
                sums.taxable += a;
            sinceSubtotal += a;
            sinceGroup += a;
            groupTotal += a;
            sums.all += a;
            if (line.itemType == ReceiptLine::GroupType) {
                sinceGroup = 0;
                groupTotal = 0;
                groupOpen = true;
            }
        }
        return sums;
    }

}  // namespace

ReceiptTotals RecalcReceipt::run(std::vector<ReceiptLine> &lines, const ReceiptHeaderInput &header)
{
    auto shown = [&header](double amount) { return totals::roundAmount(amount, header.amountDecimals); };
    ReceiptTotals totals;
    ReceiptSums sums = sumLines(lines);
    const double s = sums.all;
    double t = sums.taxable;
    if (header.discountPercent != 0)
        totals.discount = shown(-s * header.discountPercent / 100);
    const double discount = totals.discount.value_or(header.typedDiscount);
    totals.subTotal = shown(s + discount);
    // The taxable sum takes its share of the discount.
    if (totals.subTotal != 0)
        t = s != 0 ? t + discount * t / s : t + discount;
    const double shipping = header.shipping;
    if (header.calcTax)
        totals.tax = shown(header.taxShipping ? (t + shipping) * header.taxRate / 100 : t * header.taxRate / 100);
    const double tax = totals.tax.value_or(header.typedTax);
    totals.total = shown(totals.subTotal + shipping + tax);
    totals.balanceDue = shown(totals.total - header.paid);
    totals.spread = s != 0 ? (totals.subTotal + shipping) / s : 0;
    totals.taxShare = t != 0 ? tax / t : 0;

    // Pass 2: each unit's landed cost.
    double landed = 0;  // A
    for (ReceiptLine &line : lines) {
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
        line.costs = roundCost(base + share);
        line.amount = *line.costs * line.received;
        landed += *line.amount;
    }
    // The last received line takes the rounding difference.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->received == 0)
            continue;
        if (!it->isComputed() && it->amount) {
            it->costs = roundCost((*it->amount + totals.total - landed) / it->received);
            it->amount = *it->costs * it->received;
        }
        break;
    }
    return totals;
}

}  // namespace tiz::documents
