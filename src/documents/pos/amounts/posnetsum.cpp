#include "documents/pos/amounts/posnetsum.h"

#include "core/values/decimals/decimalnumber.h"
#include "documents/totals/headercalculation.h"

namespace tiz::documents {

using core::Money;

Money PosNetSum::ratesOf(const totals::TotalsHeaderInput &header)
{
    if (header.customerExempt)
        return Money();
    if (header.taxComponentRates.empty())
        return Money::fromDouble(header.taxRate);
    Money rates;
    for (double rate : header.taxComponentRates)
        rates += Money::fromDouble(rate);
    return rates;
}

Money PosNetSum::of(Money pricesTotal, Money untaxed, const totals::TotalsHeaderInput &header, Money unit)
{
    // Every rounding is half away from zero, so a return's figures are a
    // sale's mirrored: it gives back what the same sale takes.
    if (pricesTotal < Money())
        return -of(-pricesTotal, -untaxed, header, unit);
    const auto totalOf = [&](Money net) {
        return Money::fromDouble(totals::computeHeaderTotals(net + untaxed, net, header).total);
    };
    const Money hundred = Money::fromInteger(100);
    const Money kept = hundred - Money::fromDouble(header.discountPercent);
    const int decimals = totals::amountDecimalsOf(header);
    // Without rounding the total is (net + untaxed) x kept + net x kept x
    // rates: solved for the net sum, the straight line's answer.
    const Money beforeDiscount = pricesTotal.proportion(hundred, kept, Money::kDecimals);
    const Money estimate = (beforeDiscount - untaxed).proportion(hundred, hundred + ratesOf(header), decimals);
    // Each rounding moves the total off that line by at most a unit: the
    // discount by half of one, its taxed share by half of one (which moves
    // each tax by under a unit), each tax by half of one. So the answer lies
    // within `reach` units of the estimate, and every net sum below that
    // reach makes a total under the target: the greatest of those few whose
    // total does not pass it is the answer.
    const int components = header.taxComponentRates.empty() ? 1 : int(header.taxComponentRates.size());
    const int reach = 3 + components;
    for (int k = reach; k > -reach; --k) {
        const Money tried = estimate + Money::fromUnits(unit.units() * k);
        if (totalOf(tried) <= pricesTotal)
            return tried;
    }
    return estimate - Money::fromUnits(unit.units() * reach);
}

}  // namespace tiz::documents
