#include "core/stock/landedcosts.h"

#include "core/stock/discountedgoods.h"
#include "core/stock/exactfraction.h"
#include "core/stock/netgoods.h"
#include "core/values/decimals/decimalnumber.h"

#include <algorithm>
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

    // Each line's amount as the shares are taken: a goods line's quantity x
    // price, a per cent discount line the amount it shows (as the header's
    // "Discount %" is), a fixed amount its quantity x price.
    std::vector<Wide> amountsOf(const std::vector<ReceiptLine> &lines, const Goods &goods,
                                const LandedCosts::Charges &given)
    {
        std::vector<Wide> amounts = goods.bought;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].isDiscountLine())
                amounts[i] = lines[i].isDiscount() ? productUnits(given.bought[i]) : goods.received[i] * goods.price[i];
        }
        return amounts;
    }

    // How the charges land on the goods' net amounts: what comes on or off
    // all goods (the header's discount and shipping, a discount of no
    // goods or past a line's amount, and a tax no line carries) and the tax
    // on the taxed goods. A charge on goods whose net amounts come to 0
    // lands on their amounts as bought; on goods that bought nothing,
    // nothing can land.
    struct Landing
    {
        NetGoods::Result net;
        ExactFraction onAll;
        std::optional<ExactFraction> allBase;  // the net amounts, or the amounts as bought
        bool byBought = false;
        Wide tax = 0;
        std::optional<ExactFraction> taxBase;  // the taxed goods' net amounts
        Wide value = 0;                        // what the landed goods are worth
    };

    Landing landingOf(const std::vector<ReceiptLine> &lines, const Goods &goods, const LandedCosts::Charges &given)
    {
        Landing landing;
        landing.net = NetGoods::of(lines, goods.costed, amountsOf(lines, goods, given));
        landing.tax = productUnits(given.tax);
        landing.onAll = landing.net.onAll + ExactFraction(productUnits(given.header));
        ExactFraction taxBase(Wide(0));
        for (size_t i = 0; i < lines.size(); ++i) {
            if (goods.taxed[i])
                taxBase = taxBase + NetGoods::netOf(goods.bought[i], landing.net.factor[i]);
        }
        if (taxBase.isZero())
            landing.onAll = landing.onAll + ExactFraction(landing.tax);
        else
            landing.taxBase = taxBase;
        const Wide bought = std::accumulate(goods.bought.begin(), goods.bought.end(), Wide(0));
        if (!landing.net.net.isZero()) {
            landing.allBase = landing.net.net;
        } else if (bought != 0) {
            landing.allBase = ExactFraction(bought);
            landing.byBought = true;
        }
        landing.value = bought;
        if (landing.allBase)
            landing.value += landing.net.discounts + productUnits(given.header) + landing.tax;
        return landing;
    }

    // What a unit of a line's price lands at: its net over its amount, and
    // its shares of the charges on all goods and of the tax.
    class Factors
    {
    public:
        explicit Factors(const Landing &landing) : m_landing(landing)
        {
            if (landing.allBase)
                m_onAll = landing.onAll / *landing.allBase;
            if (landing.taxBase)
                m_tax = ExactFraction(landing.tax) / *landing.taxBase;
        }

        ExactFraction of(size_t line, bool taxed) const
        {
            const ExactFraction &net = m_landing.net.factor[line];
            ExactFraction factor = net;
            if (taxed && m_tax)
                factor = factor + net * *m_tax;
            if (m_onAll)
                factor = factor + (m_landing.byBought ? *m_onAll : net * *m_onAll);
            return factor;
        }

        // What the tax adds to a unit of a taxed line that received nothing.
        std::optional<ExactFraction> tax() const { return m_tax; }
        std::optional<ExactFraction> onAll() const { return m_onAll; }

    private:
        const Landing &m_landing;
        std::optional<ExactFraction> m_onAll, m_tax;
    };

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
    const Landing landing = landingOf(lines, goods, given);
    const Factors factors(landing);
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
            result.costs[i] = goods.taxed[i] && factors.tax() ? (price * *factors.tax()).nearest().whole : 0;
            continue;
        }
        const ExactFraction factor = factors.of(i, goods.taxed[i]);
        nearest[i] = (price * factor).nearest();
        const ExactFraction landed = ExactFraction(goods.bought[i]) * factor * toMoney;
        result.landed[i] = Money::fromUnits(std::int64_t(landed.nearest(ExactFraction::Halves::AwayFromZero).whole));
        result.costs[i] = nearest[i].whole;
        rounded.push_back(i);
    }
    spreadRounding(result.costs, nearest, rounded, goods, landing.value);
    if (factors.onAll())
        result.spread = 1 + factors.onAll()->toDouble();
    if (factors.tax())
        result.taxShare = factors.tax()->toDouble();
    return result;
}

}  // namespace tiz::core
