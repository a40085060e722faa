#pragma once

#include "core/values/decimals/decimalnumber.h"
#include "core/values/decimals/money.h"

namespace tiz::documents {

// The rate a line of a tax-included sale is stored and sent with: at the
// five places a rate keeps, the one nearest the line's price net of the tax
// among the rates whose quantity times rate rounds to the amount the line is
// to bill; where no rate of five places does (a quantity past a thousand),
// the one whose amount comes nearest the amount without passing it. A line
// kept nearest its own net price bills, at another quantity in the editor,
// what the till would take for that quantity.
struct PosNetRate
{
    core::DecimalNumber rate;
    core::Money amount;  // quantity times rate at the amount decimals

    // `netPrice`: the line's price net of the tax, at five places.
    static PosNetRate of(const core::DecimalNumber &quantity, core::Money wanted, const core::DecimalNumber &netPrice,
                         int decimals);
    // The price net of a tax of `ratePercent` % at five places.
    static core::DecimalNumber netOf(const core::DecimalNumber &price, core::Money ratePercent);
};

}  // namespace tiz::documents
