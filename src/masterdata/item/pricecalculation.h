#pragma once

#include <QString>

namespace tiz::masterdata {

// An item's prices and the methods that derive the vendor's price and the
// sales price from the cost.
struct ItemPrices
{
    double cost = 0;
    double listPrice = 0;   // the vendor's price
    double salesPrice = 0;
    QString methodList;
    double percentList = 0;
    QString methodSales;
    double percentSales = 0;
};

inline const QString kManual = QStringLiteral("Manual");
inline const QString kMarkupFromCost = QStringLiteral("% Markup from Cost");
inline const QString kMarginFromCost = QStringLiteral("Margin from Cost");
inline const QString kDiscountFromList = QStringLiteral("Discount from List");

// The vendor's price, then the sales price (a discount from the vendor's
// price uses the one just computed). Unrounded. A manual method, an unknown
// one or a margin of 100 % or more (no price above the cost) leaves that
// price as it was.
ItemPrices CalculatePrices(ItemPrices prices);

// A margin from cost the prices cannot be computed with: 100 % or more
// leaves no price that covers the cost.
struct MarginRefusal
{
    QString text;           // empty: nothing refused
    QString percentColumn;  // the percent that is refused
};
MarginRefusal RefusedMargin(const ItemPrices &prices);

}  // namespace tiz::masterdata
