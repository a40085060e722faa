#include "core/stock/landedcosts.h"

#include "core/stock/discountedgoods.h"
#include "core/stock/exactfraction.h"
#include "core/values/decimals/decimalnumber.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace tiz::core {

using widedecimal::Wide;

namespace {

    // Money's 10^-4 units in the 10^-10 of a quantity x price.
    constexpr std::int64_t kProductPerMoneyUnit = 1000000;

    Wide productUnits(Money money)
    {
        return Wide(money.units()) * kProductPerMoneyUnit;
    }

    // A share of the goods' value: `amount` spread over `goods` (all goods
    // when empty) in proportion to their amounts as bought, which add up
    // to `base`.
    struct Share
    {
        Wide amount = 0;
        Wide base = 0;
    };

    struct Goods
    {
        std::vector<Wide> received, price, bought;  // five places, five places, ten
        std::vector<bool> costed;                   // a goods line whose cost can be known
        std::vector<bool> taxed;
    };

    Goods goodsOf(const std::vector<ReceiptLine> &lines)
    {
        Goods goods;
        const size_t count = lines.size();
        goods.received.assign(count, 0);
        goods.price.assign(count, 0);
        goods.bought.assign(count, 0);
        goods.costed.assign(count, false);
        goods.taxed.assign(count, false);
        for (size_t i = 0; i < count; ++i) {
            const ReceiptLine &line = lines[i];
            goods.received[i] = LandedCosts::fivePlaceUnits(line.received);
            goods.price[i] = LandedCosts::fivePlaceUnits(line.price.value_or(0));
            // The tax share of a line without a price is unknown.
            goods.costed[i] = DiscountedGoods::isGoods(line) && !(line.taxable && !line.price);
            goods.taxed[i] = goods.costed[i] && line.taxable;
            if (goods.costed[i])
                goods.bought[i] = goods.received[i] * goods.price[i];
        }
        return goods;
    }

    // Every charge on the goods: one on all of them, the tax on the taxed
    // ones, and a discount line's on the goods it discounts. A charge
    // whose goods bought nothing lands on all goods; on a receipt whose
    // goods bought nothing, nothing can land.
    struct Landing
    {
        Share all;
        std::optional<Share> tax;
        std::vector<Share> discounts;
        std::vector<std::vector<size_t>> discountsOf;  // each line's entries in `discounts`
    };

    Wide sumOver(const Goods &goods, const std::vector<size_t> &lines)
    {
        Wide sum = 0;
        for (const size_t i : lines)
            sum += goods.bought[i];
        return sum;
    }

    Landing chargesOf(const std::vector<ReceiptLine> &lines, const Goods &goods, const LandedCosts::Charges &given)
    {
        Landing charges;
        charges.discountsOf.resize(lines.size());
        charges.all = { productUnits(given.header), std::accumulate(goods.bought.begin(), goods.bought.end(), Wide(0)) };
        Wide taxBase = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            taxBase += goods.taxed[i] ? goods.bought[i] : 0;
        if (taxBase != 0)
            charges.tax = Share { productUnits(given.tax), taxBase };
        else
            charges.all.amount += productUnits(given.tax);
        const std::vector<DiscountedGoods::Goods> discounted = DiscountedGoods::of(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].isDiscountLine())
                continue;
            // A fixed amount is its quantity x price; a per cent the amount
            // it shows, as the header's "Discount %" is.
            const Wide amount = lines[i].isDiscount() ? productUnits(given.bought[i])
                                                      : goods.received[i] * goods.price[i];
            const Wide base = discounted[i] ? sumOver(goods, *discounted[i]) : 0;
            if (base == 0) {
                charges.all.amount += amount;
                continue;
            }
            for (const size_t line : *discounted[i])
                charges.discountsOf[line].push_back(charges.discounts.size());
            charges.discounts.push_back({ amount, base });
        }
        return charges;
    }

    ExactFraction ratio(const Share &share)
    {
        return ExactFraction(BigInteger(share.amount), BigInteger(share.base));
    }

    // What a unit of a line's price lands at: 1 and its shares of each
    // charge it carries. Lines carrying the same charges share the factor.
    class Factors
    {
    public:
        explicit Factors(const Landing &charges) : m_charges(charges) {}

        const ExactFraction &of(size_t line, bool taxed)
        {
            std::vector<size_t> key = m_charges.discountsOf[line];
            key.push_back(taxed ? 1 : 0);
            auto found = m_known.find(key);
            if (found != m_known.end())
                return found->second;
            ExactFraction factor(Wide(1));
            if (m_charges.all.base != 0)
                factor = factor + ratio(m_charges.all);
            if (taxed && m_charges.tax)
                factor = factor + ratio(*m_charges.tax);
            for (const size_t discount : m_charges.discountsOf[line])
                factor = factor + ratio(m_charges.discounts[discount]);
            return m_known.emplace(std::move(key), factor).first->second;
        }

    private:
        const Landing &m_charges;
        std::map<std::vector<size_t>, ExactFraction> m_known;
    };

    // The receipt's value the costs must come to: what its goods bought
    // and every charge that landed on them.
    Wide landedValue(const Goods &goods, const Landing &charges)
    {
        Wide value = std::accumulate(goods.bought.begin(), goods.bought.end(), Wide(0));
        if (charges.all.base != 0)
            value += charges.all.amount;
        if (charges.tax)
            value += charges.tax->amount;
        for (const Share &discount : charges.discounts)
            value += discount.amount;
        return value;
    }

    Wide magnitude(Wide value)
    {
        return value < 0 ? -value : value;
    }

    // The rounding of the costs, taken up by the lines that lost the most
    // (the earlier first among equals): each moves once, to the other
    // five-place neighbour of its exact cost, while that brings the costs
    // nearer to the receipt's value.
    void spreadRounding(std::vector<std::optional<Wide>> &costs, const std::vector<ExactFraction::Nearest> &nearest,
                        const std::vector<size_t> &rounded, const Goods &goods, Wide value)
    {
        Wide left = value;
        for (const size_t i : rounded)
            left -= goods.received[i] * *costs[i];
        std::vector<size_t> order = rounded;
        std::stable_sort(order.begin(), order.end(),
                         [&nearest](size_t a, size_t b) { return nearest[a].lost > nearest[b].lost; });
        for (const size_t i : order) {
            if (nearest[i].side == 0)
                continue;
            const Wide moved = left - goods.received[i] * nearest[i].side;
            if (magnitude(moved) < magnitude(left)) {
                *costs[i] += nearest[i].side;
                left = moved;
            }
        }
    }

}  // namespace

Wide LandedCosts::fivePlaceUnits(double value)
{
    const DecimalNumber decimal = DecimalNumber::fromDouble(value);
    return widedecimal::roundedToPlaces(Wide(decimal.mantissa()), decimal.scale(), kPlaces);
}

LandedCosts::Result LandedCosts::of(const std::vector<ReceiptLine> &lines, const Charges &given)
{
    const Goods goods = goodsOf(lines);
    const Landing charges = chargesOf(lines, goods, given);
    Factors factors(charges);
    Result result;
    result.costs.assign(lines.size(), std::nullopt);
    result.landed.assign(lines.size(), Money());
    const ExactFraction toMoney(BigInteger(Wide(1)), BigInteger(Wide(kProductPerMoneyUnit)));
    std::vector<ExactFraction::Nearest> nearest(lines.size());
    std::vector<size_t> rounded;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isDiscountLine()) {
            // Its amount has landed on the goods it discounts.
            result.costs[i] = 0;
            continue;
        }
        if (!goods.costed[i])
            continue;
        const ExactFraction price(goods.price[i]);
        if (goods.received[i] == 0) {
            // Nothing received lands nothing; the unit shows what its tax
            // would add.
            result.costs[i] = goods.taxed[i] && charges.tax ? (price * ratio(*charges.tax)).nearest().whole : 0;
            continue;
        }
        const ExactFraction &factor = factors.of(i, goods.taxed[i]);
        nearest[i] = (price * factor).nearest();
        const ExactFraction landed = ExactFraction(goods.bought[i]) * factor * toMoney;
        result.landed[i] = Money::fromUnits(std::int64_t(landed.nearest(ExactFraction::Halves::AwayFromZero).whole));
        result.costs[i] = nearest[i].whole;
        rounded.push_back(i);
    }
    spreadRounding(result.costs, nearest, rounded, goods, landedValue(goods, charges));
    if (charges.all.base != 0)
        result.spread = double(charges.all.base + charges.all.amount) / double(charges.all.base);
    if (charges.tax)
        result.taxShare = double(charges.tax->amount) / double(charges.tax->base);
    return result;
}

}  // namespace tiz::core
