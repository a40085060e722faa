#include "documents/totals/headercalculation.h"

#include "documents/totals/amountrounding.h"
#include "documents/totals/grouptax.h"

namespace tiz::documents::totals {

namespace {

    // A tax computed from its base and rate, or the typed one.
    double taxOf(bool calc, bool taxShipping, double rate, double typed, double base, double shipping,
                 bool *computed)
    {
        *computed = calc;
        if (!calc)
            return typed;
        return (taxShipping ? base + shipping : base) * rate / 100;
    }

}  // namespace

HeaderTotals computeHeaderTotals(double lineSum, double taxableSum, const TotalsHeaderInput &input)
{
    // By the cents: every sum and computed value is taken as the peer holds it.
    const int cents = input.lineDecimals;
    auto held = [cents](double value) { return cents >= 0 ? roundAmount(value, cents) : value; };
    HeaderTotals out;
    out.lineSum = held(lineSum);
    out.taxableSum = held(taxableSum);
    const int places = input.amountDecimals;
    // What a computed value's box shows is what the later sums take.
    auto shown = [places](double value, bool computed) { return computed ? roundAmount(value, places) : value; };

    out.discountComputed = input.discountPercent != 0;
    out.discount = out.discountComputed ? -(out.lineSum * input.discountPercent / 100) : input.typedDiscount;
    if (out.discountComputed && input.discountDecimals >= 0)
        out.discount = roundAmount(out.discount, input.discountDecimals);
    else if (out.discountComputed)
        out.discount = held(out.discount);
    const double discount = shown(out.discount, out.discountComputed);
    out.subTotal = held(out.lineSum + discount);
    // The discount is shared out over the taxable part in proportion.
    double base = out.taxableSum;
    if (out.lineSum != 0)
        base = held(out.taxableSum + discount * (out.taxableSum / out.lineSum));

    // An exempt customer's or a tax group's tax by its own rule, in money.
    if (input.calcTax && (input.customerExempt || !input.taxComponentRates.empty())) {
        out.taxComputed = true;
        out.tax = firstTaxOf(input, core::Money::fromDouble(base), core::Money::fromDouble(input.shipping),
                             cents >= 0 ? cents : places)
                      .toDouble();
    } else {
        out.tax = taxOf(input.calcTax, input.taxShipping, input.taxRate, input.typedTax, base, input.shipping,
                        &out.taxComputed);
    }
    out.tax2 = taxOf(input.calcTax2, input.taxShipping2, input.taxRate2, input.typedTax2, base, input.shipping,
                     &out.tax2Computed);
    if (out.taxComputed)
        out.tax = held(out.tax);
    if (out.tax2Computed)
        out.tax2 = held(out.tax2);
    out.total = held(out.subTotal + input.shipping + shown(out.tax, out.taxComputed) + shown(out.tax2, out.tax2Computed));
    out.balanceDue = input.salesReceipt ? 0 : held(out.total - input.paid);
    return out;
}

}  // namespace tiz::documents::totals
