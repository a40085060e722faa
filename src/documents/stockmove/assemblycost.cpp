#include "documents/stockmove/assemblycost.h"

#include "core/values/decimals/decimalnumber.h"
#include "core/values/decimals/widedecimal.h"
#include "documents/totals/totalsinput.h"

namespace tiz::documents {

namespace assemblycost_detail {

    using core::DecimalNumber;
    using core::widedecimal::Wide;
    using core::widedecimal::divideRounded;
    using core::widedecimal::powerOfTen;
    using core::widedecimal::roundedToPlaces;

    // Every amount is held as a count of 10^-kScale: a quantity's places and
    // a cost's together, exactly, as stored quantities and costs go.
    constexpr int kScale = DecimalNumber::kMaxScale;

    Wide scaled(const DecimalNumber &number) { return roundedToPlaces(number.mantissa(), number.scale(), kScale); }

    // `amount` × `percent` / 100.
    Wide percentOf(Wide amount, double percent)
    {
        const DecimalNumber rate = DecimalNumber::fromDouble(percent);
        return divideRounded(amount * Wide(rate.mantissa()), Wide(100) * powerOfTen(rate.scale()));
    }

    // A line's quantity times its cost taken at the places a cost keeps.
    Wide costOf(const AssemblyCost::Line &line, int costPlaces)
    {
        const DecimalNumber quantity = DecimalNumber::fromDouble(line.quantity);
        const DecimalNumber cost = DecimalNumber::fromDouble(line.unitCost);
        const Wide costCount = roundedToPlaces(cost.mantissa(), cost.scale(), costPlaces);
        return roundedToPlaces(Wide(quantity.mantissa()) * costCount, quantity.scale() + costPlaces, kScale);
    }

    // numerator / denominator to the nearest whole, a half to the even one,
    // as a cost has always been rounded (denominator > 0).
    Wide halfEven(Wide numerator, Wide denominator)
    {
        Wide quotient = numerator / denominator;
        Wide remainder = numerator % denominator;
        if (remainder < 0) {
            remainder += denominator;
            quotient -= 1;
        }
        const Wide twice = 2 * remainder;
        if (twice > denominator || (twice == denominator && quotient % 2 != 0))
            quotient += 1;
        return quotient;
    }

}  // namespace assemblycost_detail

double AssemblyCost::perUnit(const std::vector<Line> &lines, Discount discount, double quantityMade, int costPlaces)
{
    using namespace assemblycost_detail;
    using namespace totals;
    // The running sums a subtotal or closing line shows (for a percent line
    // below it), as the order's totals keep them.
    Wide sum = 0, sinceSubtotal = 0, groupRun = 0, groupSum = 0, previous = 0;
    bool inGroup = false;
    for (const Line &line : lines) {
        const int kind = line.itemType;
        Wide amount = 0;
        if (kind == SubtotalLine)
            amount = inGroup ? groupRun : sinceSubtotal;
        else if (kind == ClosingLine)
            amount = groupSum;
        else if (kind == DiscountLine || kind == DiscountLine2)
            amount = percentOf(previous, line.unitCost);
        else
            amount = costOf(line, costPlaces);
        if (kind != SubtotalLine && kind != ClosingLine) {
            sum += amount;
            sinceSubtotal += amount;
            groupRun += amount;
            groupSum += amount;
        }
        if (kind == GroupLine || kind == ClosingLine) {
            groupRun = 0;
            groupSum = 0;
            inGroup = kind == GroupLine;
        } else if (kind == SubtotalLine) {
            sinceSubtotal = 0;
            groupRun = 0;
        }
        previous = amount;
    }
    sum += discount.percent != 0 ? -percentOf(sum, discount.percent) : scaled(DecimalNumber::fromDouble(discount.typed));
    const DecimalNumber made = DecimalNumber::fromDouble(quantityMade == 0 ? 1 : quantityMade);
    // sum × 10^-kScale / made, as a count of 10^-costPlaces.
    Wide numerator = sum * powerOfTen(made.scale());
    Wide denominator = Wide(made.mantissa()) * powerOfTen(kScale - costPlaces);
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return DecimalNumber(std::int64_t(halfEven(numerator, denominator)), costPlaces).toDouble();
}

}  // namespace tiz::documents
