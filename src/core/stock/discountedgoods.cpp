#include "core/stock/discountedgoods.h"

namespace tiz::core {

namespace {

    // The goods the lines so far sum into a subtotal, a group's subtotal
    // and a group's closing line, as the amounts are summed.
    struct RunningGoods
    {
        std::vector<size_t> sinceSubtotal, sinceGroup, group;
        bool groupOpen = false;
        bool subtotalSeen = false;
    };

}  // namespace

std::vector<DiscountedGoods::Goods> DiscountedGoods::of(const std::vector<ReceiptLine> &lines)
{
    std::vector<Goods> discounted(lines.size());
    // What each line stands for when a discount line follows it.
    std::vector<Goods> summed(lines.size());
    RunningGoods running;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ReceiptLine &line = lines[i];
        if (line.itemType == ReceiptLine::SubtotalType) {
            summed[i] = running.groupOpen ? running.sinceGroup : running.sinceSubtotal;
            running.sinceSubtotal.clear();
            running.sinceGroup.clear();
            running.subtotalSeen = true;
            continue;
        }
        if (line.itemType == ReceiptLine::ClosingType) {
            summed[i] = running.group;
            running.groupOpen = false;
            running.sinceGroup.clear();
            running.group.clear();
            continue;
        }
        if (line.isDiscountLine()) {
            const bool underGoods = i > 0 && isGoods(lines[i - 1]);
            if (i == 0)
                discounted[i] = std::nullopt;
            else if (!underGoods)
                discounted[i] = summed[i - 1];
            else if (line.isDiscount())
                discounted[i] = std::vector<size_t> { i - 1 };
            else if (running.subtotalSeen && !running.sinceSubtotal.empty())
                discounted[i] = running.sinceSubtotal;
            else
                discounted[i] = std::nullopt;
            summed[i] = discounted[i];
            continue;
        }
        summed[i] = std::vector<size_t> { i };
        for (std::vector<size_t> *goods : { &running.sinceSubtotal, &running.sinceGroup, &running.group })
            goods->push_back(i);
        if (line.itemType == ReceiptLine::GroupType) {
            // A group's line starts its sums: it stands before them.
            running.sinceGroup.clear();
            running.group.clear();
            running.groupOpen = true;
        }
    }
    return discounted;
}

}  // namespace tiz::core
