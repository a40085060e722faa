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
    static constexpr int FixedDiscountType = 101;
    bool isComputed() const { return itemType == SubtotalType || itemType == ClosingType; }
    // A per cent of the line above it.
    bool isDiscount() const { return itemType == 8 || itemType == 100; }
    // A discount of the goods, by a per cent or a fixed amount: it lands on
    // the goods it discounts and keeps no cost of its own.
    bool isDiscountLine() const { return isDiscount() || itemType == FixedDiscountType; }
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
    double spread = 0;    // what a unit of the goods' net amounts lands at: discount, shipping and a tax no line carries
    double taxShare = 0;  // what the tax adds to a unit of the taxed goods' net amounts
};

// The landed costs of a receipt: line sums, discount, tax, total, and each
// unit's cost as its share of what the receipt costs (LandedCosts), shared
// in the order the vendor bills: its exact quantity x price as bought less
// its share of the discount lines that discount it, then on that net amount
// its exact shares of the header's discount and shipping and of the tax (on
// the taxed lines, or on all when no line carries it). The tax is taken on
// the taxed goods net of the discounts on them, never below 0. Costs keep
// five places, as prices do; the rounding they leave is taken up by the
// lines that lost the most, never by one line. Each line's amount is its
// exact share at the amount decimals, the cents of that rounding spread one
// at a time over the lines that lost the most, so that the amounts add up
// to the total and no unit cost takes them. A discount line's amount lands
// on its goods: its own cost and amount are 0. Pure: no database, no
// window.
class RecalcReceipt
{
public:
    static constexpr int kCostPlaces = 5;

    // Recomputes `lines` in place (costs and amounts, and the computed
    // subtotal and group-closing lines) and answers the header's totals.
    static ReceiptTotals run(std::vector<ReceiptLine> &lines, const ReceiptHeaderInput &header);

    // `value` (the decimal the double stands for) to kCostPlaces decimals,
    // a half going to the even digit.
    static double roundCost(double value);
};

}  // namespace tiz::core
