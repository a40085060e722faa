/*
 * Table test of CalculatePrices for an item costing 10, with list price 7 and sales price 9 as
 * inputs. Each case gives the list and sales methods and percentages and the prices expected back.
 */
#include "masterdata/item/pricecalculation.h"

#include <gtest/gtest.h>

using namespace tiz::masterdata;

namespace {

struct PriceCase
{
    const char *methodList;
    double percentList;
    const char *methodSales;
    double percentSales;
    double listPrice;
    double salesPrice;
};

TEST(CalculatePrices, MethodsFromCostTen)
{
    // A 25 % markup gives 10 × 1.25 = 12.5, and a 20 % margin gives 10 / (1 − 0.2) = 12.5. A 10 %
    // discount from the new list price 12.5 gives 11.25. A 100 % margin divides by zero and 150 %
    // gives 10 / −0.5 = −20, so both prices stay. An unknown method keeps its price.
    const PriceCase cases[] = {
        {"Manual ", 0, "% Markup from Cost", 25, 7, 12.5},
        {"Manual ", 0, "Margin from Cost", 20, 7, 12.5},
        {"% Markup from Cost", 25, "Discount from List", 10, 12.5, 11.25},  // uses the new list price
        {"Margin from Cost", 100, "Margin from Cost", 100, 7, 9},           // no finite price: unchanged
        {"Manual ", 0, "Margin from Cost", 150, 7, 9},                      // a price below 0: unchanged
        {"Unknown", 50, "Manual", 50, 7, 9},
    };
    for (const PriceCase &c : cases) {
        SCOPED_TRACE(std::string(c.methodList) + " / " + c.methodSales);
        ItemPrices in;
        in.cost = 10;
        in.listPrice = 7;
        in.salesPrice = 9;
        in.methodList = QString::fromLatin1(c.methodList);
        in.percentList = c.percentList;
        in.methodSales = QString::fromLatin1(c.methodSales);
        in.percentSales = c.percentSales;
        const ItemPrices out = CalculatePrices(in);
        EXPECT_DOUBLE_EQ(out.listPrice, c.listPrice);
        EXPECT_DOUBLE_EQ(out.salesPrice, c.salesPrice);
    }
}

}  // namespace
