/*
 * Derives the vendor's price and the sales price from the cost by the item's price methods, and
 * finds a margin percent that cannot be computed. Methods are compared after trimming, so a padded
 * text such as "Manual " still counts as manual. A result that is not finite gives no value, so
 * the price stays as typed.
 */
#include "masterdata/item/pricecalculation.h"

#include <cmath>
#include <optional>

namespace tiz::masterdata {

namespace {

std::optional<double> finite(double value)
{
    if (std::isfinite(value))
        return value;
    return std::nullopt;
}

std::optional<double> fromCost(const QString &method, double cost, double percent)
{
    const QString chosen = method.trimmed();
    if (chosen == kMarkupFromCost)
        return finite(cost * (100 + percent) / 100);
    // Margin example: cost 40 at 20 % gives 40 / 0.8 = 50. At 100 % or more there is no price
    // above the cost, so no value is returned.
    if (chosen == kMarginFromCost && percent < 100)
        return finite(cost / ((100 - percent) / 100));
    return std::nullopt;
}

}  // namespace

ItemPrices CalculatePrices(ItemPrices prices)
{
    if (const auto list = fromCost(prices.methodList, prices.cost, prices.percentList))
        prices.listPrice = *list;
    // The discount uses listPrice after the line above may have changed it. Example: vendor's
    // price 50 at 10 % gives a sales price of 45.
    if (prices.methodSales.trimmed() == kDiscountFromList) {
        if (const auto sales = finite(prices.listPrice * (100 - prices.percentSales) / 100))
            prices.salesPrice = *sales;
    } else if (const auto sales = fromCost(prices.methodSales, prices.cost, prices.percentSales)) {
        prices.salesPrice = *sales;
    }
    return prices;
}

MarginRefusal RefusedMargin(const ItemPrices &prices)
{
    // Each entry pairs a method with its percent and the Product column named in the refusal. The
    // vendor's price is checked first, so when both are refused only its refusal is returned.
    const std::pair<const QString &, const std::pair<double, const char *>> margins[] = {
        { prices.methodList, { prices.percentList, "PercentList" } },
        { prices.methodSales, { prices.percentSales, "PercentSales" } },
    };
    for (const auto &[method, percent] : margins)
        if (method.trimmed() == kMarginFromCost && percent.first >= 100)
            return { QStringLiteral("A margin from cost must be less than 100 %: at %1 % no price covers the cost.")
                         .arg(percent.first),
                     QLatin1String(percent.second) };
    return {};
}

}  // namespace tiz::masterdata
