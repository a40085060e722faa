#include "documents/pos/postotals.h"

#include "core/values/discountitem.h"
#include "platform/grid/numberpattern.h"

#include <cmath>

namespace tiz::documents {

double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    // A binary fraction a hair off one half still counts as a half.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(scaled));
    double rounded;
    if (std::abs(fraction - 0.5) <= tolerance)
        rounded = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

PosTotals posTotals(const std::vector<PosTotalsLine> &lines, const PosTotalsRules &rules)
{
    PosTotals totals;
    if (lines.empty())
        return totals;
    totals.hasLines = true;
    const int decimals = rules.amountDecimals;
    double above = 0;
    for (const PosTotalsLine &line : lines) {
        // A percent discount counts as the editor counts it: its price is
        // the percent of the line above it adds (-10: 10 % off), whatever
        // its quantity; a fixed one is an ordinary line.
        const double extension = line.itemType == DiscountItem::kItemKind ? line.unitPrice * above / 100
                                                                           : line.quantity * line.unitPrice;
        above = extension;
        totals.extensions.push_back(extension);
        totals.subTotal = roundHalfEven(totals.subTotal + extension, decimals);
        if (line.taxable.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            totals.taxable = roundHalfEven(totals.taxable + extension, decimals);
    }
    const double d = rules.discountPercent;
    const double r = rules.taxPercent;
    totals.discountPercent = d;
    if (totals.subTotal > rules.discountThreshold) {
        totals.discount = roundHalfEven(totals.subTotal * (-d / 100.0), decimals);
        totals.taxable = totals.taxable * (1 - d / 100.0);
    }
    totals.taxRate = r;
    if (rules.taxIncluded) {
        totals.tax = 0;
        const double held = 100 + r != 0 ? totals.taxable * r / (100 + r) : 0;
        totals.comments = QStringLiteral("Tax include: ") + grid::NumberPattern(rules.amountFormat).format(held);
    } else {
        totals.tax = roundHalfEven(totals.taxable * r / 100.0, decimals);
    }
    totals.total = totals.subTotal + totals.discount + totals.tax;
    return totals;
}

}  // namespace tiz::documents
