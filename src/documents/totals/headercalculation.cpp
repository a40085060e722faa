#include "documents/totals/headercalculation.h"

#include "documents/totals/grouptax.h"

namespace tiz::documents::totals {

using core::DecimalNumber;
using core::Money;

namespace {

    Money money(double stored) { return Money::fromDouble(stored); }

    // A tax computed from its base and rate, rounded once, or the typed one.
    Money taxOf(bool calc, bool taxShipping, double rate, double typed, Money base, Money shipping, int decimals)
    {
        if (!calc)
            return money(typed);
        return (taxShipping ? base + shipping : base).percent(DecimalNumber::fromDouble(rate), decimals);
    }

}  // namespace

int amountDecimalsOf(const TotalsHeaderInput &input)
{
    return input.lineDecimals >= 0 ? input.lineDecimals : input.amountDecimals;
}

HeaderTotals computeHeaderTotals(Money lineSum, Money taxableSum, const TotalsHeaderInput &input)
{
    const int places = amountDecimalsOf(input);
    const int discountPlaces = input.discountDecimals >= 0 ? input.discountDecimals : places;
    const Money shipping = money(input.shipping);
    HeaderTotals out;
    out.discountComputed = input.discountPercent != 0;
    const Money discount = out.discountComputed
        ? -lineSum.percent(DecimalNumber::fromDouble(input.discountPercent), discountPlaces)
        : money(input.typedDiscount);
    const Money subTotal = lineSum + discount;
    // The discount is shared out over the taxable part in proportion; the
    // share is an amount, rounded as one.
    const Money base = taxableSum + discount.proportion(taxableSum, lineSum, places);
    out.taxComputed = input.calcTax;
    out.tax2Computed = input.calcTax2;
    // The first tax by the customer's terms: none when exempt, a group's per component.
    const Money tax = firstTaxOf(input, base, shipping, places);
    const Money tax2 =
        taxOf(input.calcTax2, input.taxShipping2, input.taxRate2, input.typedTax2, base, shipping, places);
    const Money total = subTotal + shipping + tax + tax2;
    out.lineSum = lineSum.toDouble();
    out.taxableSum = taxableSum.toDouble();
    out.taxBase = base.toDouble();
    out.discount = discount.toDouble();
    out.subTotal = subTotal.toDouble();
    out.tax = tax.toDouble();
    out.tax2 = tax2.toDouble();
    out.total = total.toDouble();
    out.balanceDue = input.salesReceipt ? 0 : (total - money(input.paid)).toDouble();
    return out;
}

}  // namespace tiz::documents::totals
