#include "documents/pos/amounts/posnetprices.h"

#include "core/values/discountitem.h"
#include "documents/pos/amounts/posnetrate.h"
#include "documents/pos/amounts/posnetsum.h"
#include "documents/pos/amounts/postotals.h"
#include "documents/totals/headercalculation.h"

#include <algorithm>

namespace tiz::documents {

using core::DecimalNumber;
using core::Money;

namespace {

    bool taxed(const PosTotalsLine &line) { return line.taxable.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }
    bool percentLine(const PosTotalsLine &line) { return line.itemType == DiscountItem::kItemKind; }

    Money unitOf(int decimals)
    {
        std::int64_t units = Money::kUnitsPerWhole;
        for (int i = 0; i < decimals && units > 1; ++i)
            units /= 10;
        return Money::fromUnits(units);
    }

    // A taxed line and the percent lines right under it, which follow it:
    // netted together, as QuickBooks takes each percent of the line above.
    struct Block
    {
        std::size_t first = 0;
        std::size_t end = 0;  // past its last percent line
        Money gross;          // its amounts as priced
    };

    // The sale's lines as what is netted (the blocks) and what stays as
    // priced; `unnettable`: the first untaxed percent line under a taxed
    // line (netting the line above would change an untaxed amount).
    struct Netted
    {
        std::vector<Block> blocks;
        Money taxedGross;   // the blocks' sum
        Money fixedTaxed;   // taxed amounts that stay (a taxed percent of an untaxed line)
        Money untaxed;
        std::optional<std::size_t> unnettable;
    };

    Netted nettedOf(const std::vector<PosTotalsLine> &lines, const std::vector<Money> &gross)
    {
        Netted sale;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool follows = percentLine(lines[i]) && !sale.blocks.empty() && sale.blocks.back().end == i;
            if (follows) {
                if (!taxed(lines[i])) {
                    sale.unnettable = i;
                    return sale;
                }
                ++sale.blocks.back().end;
                sale.blocks.back().gross += gross[i];
                sale.taxedGross += gross[i];
            } else if (taxed(lines[i]) && !percentLine(lines[i])) {
                sale.blocks.push_back({ i, i + 1, gross[i] });
                sale.taxedGross += gross[i];
            } else if (taxed(lines[i])) {
                sale.fixedTaxed += gross[i];
            } else {
                sale.untaxed += gross[i];
            }
        }
        return sale;
    }

    // `net` shared over the blocks by their gross amounts, each share
    // rounded and the remainder spread one unit at a time over the shares
    // with the largest remainders.
    std::vector<Money> shares(const std::vector<Block> &blocks, Money taxedGross, Money net, int decimals, Money unit)
    {
        std::vector<Money> share(blocks.size());
        std::vector<Money> remainder(blocks.size());
        Money given;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const Money exact = blocks[b].gross.proportion(net, taxedGross, Money::kDecimals);
            share[b] = exact.rounded(decimals);
            remainder[b] = exact - share[b];
            given += share[b];
        }
        std::vector<std::size_t> order(blocks.size());
        for (std::size_t b = 0; b < order.size(); ++b)
            order[b] = b;
        const bool more = given < net;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return more ? remainder[a] > remainder[b] : remainder[a] < remainder[b];
        });
        // The remainders add up to under a unit per share: one pass suffices.
        for (std::size_t k = 0; given != net && k < order.size(); ++k) {
            share[order[k]] += more ? unit : -unit;
            given += more ? unit : -unit;
        }
        return share;
    }

    // A block's lines for the amount its taxed line is to bill: that line's
    // rate and amount, each percent line its percent of the line above.
    class BlockNetting
    {
    public:
        BlockNetting(const std::vector<PosTotalsLine> &lines, const Block &block, Money rates, int decimals)
            : m_lines(lines), m_block(block), m_decimals(decimals)
        {
            const PosTotalsLine &first = lines[block.first];
            m_quantity = DecimalNumber::fromDouble(first.quantity);
            m_netPrice = PosNetRate::netOf(DecimalNumber::fromDouble(first.unitPrice), rates);
            // What the block makes of its line's amount without rounding.
            m_factor = Money::fromInteger(1);
            Money step = Money::fromInteger(1);
            for (std::size_t i = block.first + 1; i < block.end; ++i) {
                step = step.percent(DecimalNumber::fromDouble(lines[i].unitPrice), Money::kDecimals);
                m_factor += step;
            }
        }

        // Prices and amounts of the block's lines, written into `prices`
        // and `amounts`, for the greatest block sum not past `wanted` (a
        // return's: not below it); the sum.
        Money net(Money wanted, Money unit, std::vector<double> &prices, std::vector<double> &amounts) const
        {
            const bool back = wanted < Money();
            const Money target = back ? -wanted : wanted;
            const Money factor = m_factor > Money() ? m_factor : Money::fromInteger(1);
            const Money estimate = target.proportion(Money::fromInteger(1), factor, m_decimals);
            // Each percent line's rounding moves the sum by under a unit of
            // the line's amount over the factor: the answer lies within reach.
            const std::int64_t reach = 2 + (std::int64_t(m_block.end - m_block.first) + 1) * Money::kUnitsPerWhole
                / std::max<std::int64_t>(factor.units(), 1);
            for (std::int64_t k = reach; k > -reach; --k) {
                const Money line = estimate + Money::fromUnits(unit.units() * k);
                const Money sum = write(back ? -line : line, prices, amounts);
                if ((back ? -sum : sum) <= target)
                    return sum;
            }
            return write(back ? -(estimate - unit) : estimate - unit, prices, amounts);
        }

    private:
        Money write(Money lineAmount, std::vector<double> &prices, std::vector<double> &amounts) const
        {
            const PosNetRate rate = PosNetRate::of(m_quantity, lineAmount, m_netPrice, m_decimals);
            prices[m_block.first] = rate.rate.toDouble();
            amounts[m_block.first] = rate.amount.toDouble();
            Money above = rate.amount;
            Money sum = above;
            for (std::size_t i = m_block.first + 1; i < m_block.end; ++i) {
                above = above.percent(DecimalNumber::fromDouble(m_lines[i].unitPrice), m_decimals);
                prices[i] = m_lines[i].unitPrice;
                amounts[i] = above.toDouble();
                sum += above;
            }
            return sum;
        }

        const std::vector<PosTotalsLine> &m_lines;
        Block m_block;
        int m_decimals;
        DecimalNumber m_quantity;
        DecimalNumber m_netPrice;
        Money m_factor;
    };

}  // namespace

std::optional<std::size_t> PosNetPrices::untaxedPercentUnderTaxed(const std::vector<PosTotalsLine> &lines)
{
    return nettedOf(lines, std::vector<Money>(lines.size())).unnettable;
}

std::optional<PosNetPrices> PosNetPrices::of(const std::vector<PosTotalsLine> &lines, const std::vector<Money> &gross,
                                             const totals::TotalsHeaderInput &header)
{
    const int decimals = totals::amountDecimalsOf(header);
    const Netted sale = nettedOf(lines, gross);
    if (sale.unnettable || sale.blocks.empty() || Money::fromDouble(header.discountPercent) >= Money::fromInteger(100))
        return std::nullopt;
    totals::TotalsHeaderInput asPriced = header;
    asPriced.calcTax = false;
    asPriced.typedTax = 0;
    const Money taxedAsPriced = sale.taxedGross + sale.fixedTaxed;
    const Money pricesTotal = Money::fromDouble(
        totals::computeHeaderTotals(taxedAsPriced + sale.untaxed, taxedAsPriced, asPriced).total);
    const Money unit = unitOf(decimals);
    const Money net = PosNetSum::of(pricesTotal, sale.untaxed, header, unit) - sale.fixedTaxed;
    const std::vector<Money> share = shares(sale.blocks, sale.taxedGross, net, decimals, unit);
    PosNetPrices prices;
    prices.pricesTotal = pricesTotal.toDouble();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        prices.prices.push_back(lines[i].unitPrice);
        prices.extensions.push_back(gross[i].toDouble());
    }
    const Money rates = PosNetSum::ratesOf(header);
    for (std::size_t b = 0; b < sale.blocks.size(); ++b)
        BlockNetting(lines, sale.blocks[b], rates, decimals).net(share[b], unit, prices.prices, prices.extensions);
    return prices;
}

}  // namespace tiz::documents
