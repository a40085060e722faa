/*
 * Splits the header discount in money: the taxed share is tax base less taxable sum, and the
 * untaxed share is what remains.
 */
#include "documents/totals/discountshares.h"

namespace tiz::documents::totals {

DiscountShares DiscountShares::of(const HeaderTotals &figures)
{
    DiscountShares shares;
    shares.taxed = core::Money::fromDouble(figures.taxBase) - core::Money::fromDouble(figures.taxableSum);
    shares.untaxed = core::Money::fromDouble(figures.discount) - shares.taxed;
    return shares;
}

}  // namespace tiz::documents::totals
