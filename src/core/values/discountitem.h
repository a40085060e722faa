#pragma once

#include <QString>

namespace tiz {

// A discount item (ProdType 8) prices its lines by a percent of the line
// above: its SalesPrice is the percent a line adds (-10: 10 % off). One
// whose MethodSales is kFixedDiscountMethod takes a fixed amount off
// instead: its SalesPrice is the line's price (-5: 5.00 off), and its lines
// count as any other line (FixedDiscountLine).
struct DiscountItem
{
    static constexpr int kItemKind = 8;
    static constexpr int kFixedLineKind = 101;
    static inline const QString kFixedDiscountMethod = QStringLiteral("Fixed Amount");

    static bool isFixed(int prodType, const QString &methodSales)
    {
        return prodType == kItemKind && methodSales.trimmed() == kFixedDiscountMethod;
    }
    // The kind a new line of an item takes.
    static int lineKind(int prodType, const QString &methodSales)
    {
        return isFixed(prodType, methodSales) ? kFixedLineKind : prodType;
    }
};

} // namespace tiz
