/*
 * Computes each goods line's factor, its net over its amount, by adding each discount line's
 * share: that line's amount over the amounts of the goods it discounts. A discount with no goods
 * base goes to onAll instead. A final pass sets a line driven below 0 to 0 and moves the excess
 * from net to onAll.
 */
#include "core/stock/netgoods.h"

#include "core/stock/discountedgoods.h"

namespace tiz::core {

NetGoods::Result NetGoods::of(const std::vector<ReceiptLine> &lines, const std::vector<bool> &goods,
                              const std::vector<Wide> &amounts)
{
    const size_t count = lines.size();
    Result result;
    result.factor.assign(count, ExactFraction(Wide(1)));
    Wide net = 0;
    for (size_t i = 0; i < count; ++i)
        net += goods[i] ? amounts[i] : 0;
    const std::vector<DiscountedGoods::Goods> discounted = DiscountedGoods::of(lines);
    Wide onAll = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!lines[i].isDiscountLine())
            continue;
        result.discounts += amounts[i];
        Wide base = 0;
        if (discounted[i]) {
            for (const size_t line : *discounted[i])
                base += goods[line] ? amounts[line] : 0;
        }
        if (base == 0) {
            onAll += amounts[i];
            continue;
        }
        net += amounts[i];
        // Example: a discount of -20 over goods of 60 and 40 gives a share of -1/5, so both
        // factors become 4/5, the nets 48 and 32, and net 80.
        const ExactFraction share(BigInteger(amounts[i]), BigInteger(base));
        for (const size_t line : *discounted[i]) {
            if (goods[line])
                result.factor[line] = result.factor[line] + share;
        }
    }
    result.net = ExactFraction(net);
    result.onAll = ExactFraction(onAll);
    for (size_t i = 0; i < count; ++i) {
        // For example, amount 10 with factor -1/2 nets -5; that -5 joins onAll and leaves net, so
        // net plus onAll keeps its sum.
        if (!goods[i] || amounts[i] <= 0 || !result.factor[i].isNegative())
            continue;
        // Past its amount: off the whole receipt.
        const ExactFraction past = netOf(amounts[i], result.factor[i]);
        result.onAll = result.onAll + past;
        result.net = result.net - past;
        result.factor[i] = ExactFraction(Wide(0));
    }
    return result;
}

}  // namespace tiz::core
