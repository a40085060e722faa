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
    // A fixed discount is taken once a line, as QuickBooks bills a discount
    // line (it carries no quantity, its amount is its rate): the line's
    // quantity is 1, and the discount given again is a line of its own;
    // given back (a sale returned with it) the line's quantity is -1.
    // Whether a line of that kind may hold the quantity.
    static bool takenOnce(int lineKind, double quantity)
    {
        return lineKind != kFixedLineKind || quantity == 1 || quantity == -1;
    }
    // Whether a line of the kind is one of goods sold (or returned), not
    // a discount's.
    static bool isGoods(int lineKind) { return lineKind != kItemKind && lineKind != kFixedLineKind; }
    // Whether a scan of the item at the register is a line of its own,
    // never merged into the line its earlier scan made.
    static bool scannedAsOwnLine(int prodType, const QString &methodSales) { return isFixed(prodType, methodSales); }
    // The sentence that says so of the item, before what the user does instead.
    static QString takenOnceRule(const QString &item)
    {
        return QStringLiteral("A discount of a fixed amount is taken once a line: the quantity of \"%1\" is 1.")
            .arg(item.trimmed());
    }
};

} // namespace tiz
