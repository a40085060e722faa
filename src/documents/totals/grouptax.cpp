#include "documents/totals/grouptax.h"

#include "core/values/decimals/decimalnumber.h"

namespace tiz::documents::totals {

using core::DecimalNumber;
using core::Money;

Money firstTaxOf(const TotalsHeaderInput &input, Money base, Money shipping, int decimals)
{
    if (!input.calcTax)
        return Money::fromDouble(input.typedTax);
    if (input.customerExempt)
        return Money();
    const Money taxed = input.taxShipping ? base + shipping : base;
    if (input.taxComponentRates.empty())
        return taxed.percent(DecimalNumber::fromDouble(input.taxRate), decimals);
    // Each component is a tax of its own, rounded by itself.
    Money tax;
    for (double rate : input.taxComponentRates)
        tax += taxed.percent(DecimalNumber::fromDouble(rate), decimals);
    return tax;
}

}  // namespace tiz::documents::totals
