/*
 * Turns tax-inclusive line amounts into net unit prices and extensions. Once tax is added back,
 * these reproduce the total the sale had as priced. The total as priced is computed first, with
 * tax calculation off. A net sum for the taxed lines is then searched for, step by step, until the
 * tax-calculated total reaches that target without passing it. That sum is shared over the taxed
 * lines by largest remainder, and each share is turned into a unit price at the line's places.
 * Untaxed lines keep their price and gross.
 */
#include "documents/pos/posnetprices.h"

#include "core/values/discountitem.h"
#include "documents/pos/postotals.h"
#include "documents/totals/headercalculation.h"

#include <algorithm>

namespace tiz::documents {

using core::DecimalNumber;
using core::Money;

namespace {

    bool taxed(const PosTotalsLine &line) { return line.taxable.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0; }

    // One unit at the last of `decimals` places. Each place divides the units per whole by ten,
    // and it stops at a single unit, so extra places give Money's smallest unit.
    Money unitOf(int decimals)
    {
        std::int64_t units = Money::kUnitsPerWhole;
        for (int i = 0; i < decimals && units > 1; ++i)
            units /= 10;
        return Money::fromUnits(units);
    }

    // The net sum of the taxed lines whose total comes nearest to `target`
    // without passing it.
    Money netSum(Money taxedGross, Money untaxed, Money target, const totals::TotalsHeaderInput &header, int decimals,
                 Money unit)
    {
        const auto totalOf = [&](Money net) {
            return Money::fromDouble(totals::computeHeaderTotals(net + untaxed, net, header).total);
        };
        const Money rate = Money::fromDouble(header.taxRate);
        // Starts from the gross less its tax share rate/(rate+100). At a rate of 10, a gross of
        // 110 starts from 100.
        Money net = taxedGross - taxedGross.proportion(rate, rate + Money::fromInteger(100), decimals);
        // A few cents at most either way: each step moves the total by a cent or two.
        for (int step = 0; step < 1000 && totalOf(net) < target; ++step)
            net += unit;
        // Runs after the upward loop, so the result never leaves the total above the target. Each
        // loop gives up after 1000 units.
        for (int step = 0; step < 1000 && totalOf(net) > target; ++step)
            net -= unit;
        return net;
    }

    // `net` shared over the taxed lines by their gross amounts, the
    // remainder spread one unit at a time over the largest remainders.
    std::vector<Money> shares(const std::vector<Money> &gross, const std::vector<std::size_t> &taxedLines, Money taxedGross,
                              Money net, int decimals, Money unit)
    {
        std::vector<Money> share(gross.size());
        std::vector<Money> remainder(gross.size());
        Money given;
        for (std::size_t i : taxedLines) {
            const Money exact = gross[i].proportion(net, taxedGross, Money::kDecimals);
            // Each exact share is rounded to the line's places, and what rounding dropped is kept
            // to decide who gets the leftover units.
            share[i] = exact.rounded(decimals);
            remainder[i] = exact - share[i];
            given += share[i];
        }
        std::vector<std::size_t> order = taxedLines;
        const bool more = given < net;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // When rounding left too little, the largest remainders gain a unit first. When it
            // left too much, the most negative remainders lose one first. The stable sort keeps
            // line order among ties.
            return more ? remainder[a] > remainder[b] : remainder[a] < remainder[b];
        });
        // Cycles through the taxed lines one unit at a time until the shares add up exactly to
        // net.
        for (std::size_t k = 0; given != net && !order.empty(); k = (k + 1) % order.size()) {
            share[order[k]] += more ? unit : -unit;
            given += more ? unit : -unit;
        }
        return share;
    }

    // The price at the stored places that gives the share for the quantity;
    // the share it gives where none does.
    std::pair<Money, Money> priceOf(Money share, double quantity, int decimals)
    {
        const DecimalNumber count = DecimalNumber::fromDouble(quantity);
        const Money whole = Money::fromDouble(quantity);
        // A zero quantity takes the whole share as its price, so there is no division by zero.
        Money price = whole == Money() ? share : share.proportion(Money::fromInteger(1), whole, Money::kDecimals);
        // Tries the exact quotient, then one and two smallest units either side, and keeps the
        // first price whose product at `decimals` gives the share.
        for (const std::int64_t nudge : { 0, 1, -1, 2, -2 }) {
            const Money tried = price + Money::fromUnits(nudge);
            if (Money::product(count, DecimalNumber::fromDouble(tried.toDouble()), decimals) == share)
                return { tried, share };
        }
        // When no nudge fits, the extension becomes what the price really gives, so the line stays
        // consistent with its own price.
        return { price, Money::product(count, DecimalNumber::fromDouble(price.toDouble()), decimals) };
    }

}  // namespace

std::optional<PosNetPrices> PosNetPrices::of(const std::vector<PosTotalsLine> &lines, const std::vector<Money> &gross,
                                             const totals::TotalsHeaderInput &header)
{
    // A negative line decimals value falls back to the amount decimals.
    const int decimals = header.lineDecimals >= 0 ? header.lineDecimals : header.amountDecimals;
    std::vector<std::size_t> taxedLines;
    Money taxedGross, untaxed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Any discount item makes the whole conversion give no result.
        if (lines[i].itemType == DiscountItem::kItemKind)
            return std::nullopt;
        if (taxed(lines[i])) {
            taxedLines.push_back(i);
            taxedGross += gross[i];
        } else {
            untaxed += gross[i];
        }
    }
    // With no taxed amount there is nothing to convert, so the result is empty.
    if (taxedGross == Money())
        return std::nullopt;
    totals::TotalsHeaderInput asPriced = header;
    // Tax calculation is turned off because the gross already includes tax, which makes the target
    // the total as priced.
    asPriced.calcTax = false;
    const Money target = Money::fromDouble(totals::computeHeaderTotals(taxedGross + untaxed, taxedGross, asPriced).total);
    const Money unit = unitOf(decimals);
    const Money net = netSum(taxedGross, untaxed, target, header, decimals, unit);
    const std::vector<Money> share = shares(gross, taxedLines, taxedGross, net, decimals, unit);
    PosNetPrices prices;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!taxed(lines[i])) {
            prices.prices.push_back(lines[i].unitPrice);
            prices.extensions.push_back(gross[i].toDouble());
            continue;
        }
        const auto [price, amount] = priceOf(share[i], lines[i].quantity, decimals);
        prices.prices.push_back(price.toDouble());
        prices.extensions.push_back(amount.toDouble());
    }
    return prices;
}

}  // namespace tiz::documents
