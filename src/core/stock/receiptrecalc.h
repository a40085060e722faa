#pragma once

#include <optional>
#include <vector>

namespace tiz::core {

// One line of an item receipt as the recalculation reads and writes it.
// An empty column is nullopt.
struct ReceiptLine
{
    double received = 0;              // ToDayReceiv (q)
    std::optional<double> price;      // ReceivPrice (p); empty counts 0, but not for the tax share
    int itemType = 0;
    bool taxable = false;             // Taxable is "Y"
    std::optional<double> costs;      // landed unit cost
    std::optional<double> amount;     // Extention

    static constexpr int SubtotalType = 6;
    static constexpr int GroupType = 7;
    static constexpr int ClosingType = 77;
    bool isComputed() const { return itemType == SubtotalType || itemType == ClosingType; }
    bool isDiscount() const { return itemType == 8 || itemType == 100; }
};

// The header values the recalculation reads, as the boxes show them.
struct ReceiptHeaderInput
{
    double discountPercent = 0;
    double typedDiscount = 0;
    double shipping = 0;
    double taxRate = 0;
    double typedTax = 0;
    bool calcTax = false;
    bool taxShipping = false;
    double paid = 0;
    int amountDecimals = 2;  // the header's amounts enter later sums as their boxes show them
};

struct ReceiptTotals
{
    std::optional<double> discount;  // set when "Discount %" computed it
    double subTotal = 0;
    std::optional<double> tax;       // set when "Calc Tax" computed it
    double total = 0;
    double balanceDue = 0;
    double spread = 0;    // c: (subtotal + shipping) / purchase sum
    double taxShare = 0;  // r: tax / taxable sum as bought (before the discount)
};

// The landed costs of a receipt: line sums, discount, tax, total, and each
// unit's cost as its share of what the receipt costs: its line's amount as
// bought scaled by (subtotal + shipping) / purchase sum, and for a taxable
// line its part of the tax in proportion to the taxable amounts as bought.
// Costs keep five places, as prices do, so that quantity x cost gives back
// the line's amount; the last received line's cost takes only what the
// rounding of the costs left of the total, and never crosses zero for it.
// Each line's amount is its cost times its quantity at the amount
// decimals, the cents of that rounding spread one at a time over the lines
// that lost the most, so that the amounts add up to the total and no unit
// cost takes them. Pure: no database, no window.
class RecalcReceipt
{
public:
    static constexpr int kCostPlaces = 5;

    // Recomputes `lines` in place (costs and amounts, and the computed
    // subtotal and group-closing lines) and answers the header's totals.
    static ReceiptTotals run(std::vector<ReceiptLine> &lines, const ReceiptHeaderInput &header);

    // `value` to kCostPlaces decimals, a half going to the even digit.
    static double roundCost(double value);
};

}  // namespace tiz::core
