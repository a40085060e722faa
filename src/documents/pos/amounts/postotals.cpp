#include "documents/pos/amounts/postotals.h"

#include "documents/pos/amounts/posnetprices.h"
#include "documents/pos/amounts/posnetsum.h"

#include "core/values/discountitem.h"
#include "core/values/decimals/money.h"
#include "documents/totals/headercalculation.h"
#include "platform/grid/numberpattern.h"

#include <optional>

namespace tiz::documents {

using core::DecimalNumber;
using core::Money;

PosTotals posTotals(const std::vector<PosTotalsLine> &lines, const PosTotalsRules &rules)
{
    PosTotals totals;
    if (lines.empty())
        return totals;
    totals.hasLines = true;
    const int decimals = rules.lineDecimals >= 0 ? rules.lineDecimals : rules.amountDecimals;
    Money above, subTotal, taxable;
    std::vector<Money> gross;
    for (const PosTotalsLine &line : lines) {
        // A percent discount counts as the editor counts it: its price is
        // the percent of the line directly above it adds (-10: 10 % off),
        // whatever its quantity; a fixed one is an ordinary line.
        const Money extension = line.itemType == DiscountItem::kItemKind
            ? above.percent(DecimalNumber::fromDouble(line.unitPrice), decimals)
            : Money::product(DecimalNumber::fromDouble(line.quantity), DecimalNumber::fromDouble(line.unitPrice),
                             decimals);
        above = extension;
        totals.extensions.push_back(extension.toDouble());
        gross.push_back(extension);
        subTotal += extension;
        if (line.taxable.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            taxable += extension;
    }
    // The discount and tax as the editor takes them from the same sums.
    totals::TotalsHeaderInput header;
    header.amountDecimals = rules.amountDecimals;
    header.lineDecimals = rules.lineDecimals;
    header.discountDecimals = rules.lineDecimals;
    header.customerExempt = rules.customerExempt;
    header.taxComponentRates = rules.taxComponentRates;
    header.discountPercent = Money::fromDouble(rules.discountThreshold) < subTotal ? rules.discountPercent : 0;
    header.taxRate = rules.taxPercent;
    header.calcTax = !rules.taxIncluded;
    std::optional<PosNetPrices> net;
    if (rules.taxIncluded && rules.includedTaxAsNet) {
        header.calcTax = true;
        net = PosNetPrices::of(lines, gross, header);
        if (net) {
            totals.storedPrices = net->prices;
            totals.storedExtensions = net->extensions;
            subTotal = taxable = Money();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const Money amount = Money::fromDouble(net->extensions[i]);
                subTotal += amount;
                if (lines[i].taxable.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
                    taxable += amount;
            }
        } else if (taxable != Money()) {
            // Kept as priced, the sale bills no tax on top of prices that
            // hold it, and stores so that the editor computes none on
            // opening it: as taken, untaxed.
            header.calcTax = false;
            // An untaxed percent of a taxed line would leave the tax its
            // prices hold billed and reported nowhere: the till refuses it.
            if (!rules.customerExempt && PosNetSum::ratesOf(header) != Money())
                if (const std::optional<std::size_t> line = PosNetPrices::untaxedPercentUnderTaxed(lines))
                    totals.untaxedPercentLine = int(*line);
        }
    }
    const totals::HeaderTotals computed = totals::computeHeaderTotals(subTotal, taxable, header);
    const Money base = Money::fromDouble(computed.taxBase);
    totals.discountPercent = header.discountPercent;
    totals.taxRate = rules.taxPercent;
    totals.subTotal = computed.lineSum;
    totals.discount = computed.discount;
    totals.taxableLines = taxable.toDouble();
    totals.taxable = base.toDouble();
    totals.tax = computed.tax;
    totals.total = computed.total;
    totals.pricesTotal = net ? net->pricesTotal : computed.total;
    totals.taxComputed = header.calcTax;
    if (rules.taxIncluded && !rules.includedTaxAsNet) {
        // What the prices hold: rate / (100 + rate) of the taxable part.
        const Money rate = Money::fromDouble(rules.taxPercent);
        const Money held = base.proportion(rate, rate + Money::fromInteger(100), decimals);
        totals.comments = QStringLiteral("Tax include: ") + grid::NumberPattern(rules.amountFormat).format(held.toDouble());
    }
    return totals;
}

}  // namespace tiz::documents
