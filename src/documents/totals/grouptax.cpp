#include "documents/totals/grouptax.h"

#include "documents/totals/amountrounding.h"

namespace tiz::documents::totals {

double firstTaxOf(const TotalsHeaderInput &input, double base, int componentDecimals, bool *computed)
{
    *computed = input.calcTax;
    if (!input.calcTax)
        return input.typedTax;
    if (input.customerExempt)
        return 0;
    const double taxed = input.taxShipping ? base + input.shipping : base;
    if (input.taxComponentRates.empty())
        return taxed * input.taxRate / 100;
    // Each component is a tax of its own, kept to the cent by itself.
    double tax = 0;
    for (double rate : input.taxComponentRates)
        tax += roundAmount(taxed * rate / 100, componentDecimals);
    return roundAmount(tax, componentDecimals);
}

}  // namespace tiz::documents::totals
