#include "documents/stockmove/stockmovetotals.h"

#include "documents/totals/headercalculation.h"
#include "platform/db/value.h"

#include <gtest/gtest.h>

using tiz::Value;
using namespace tiz::documents;

namespace {

// The second tax follows the order's columns whatever its hidden boxes say,
// shipping counts in it only with TaxShipping2, a Null switch is off, and
// the balance is the whole total even when a paid amount is typed.
TEST(StockMoveTotals, SecondTaxByTheOrdersColumnsAndBalanceIsTheTotal)
{
    struct Case
    {
        const char *what;
        Value calcTax2;
        Value taxShipping2;
        bool boxCalcTax2;  // what the hidden box shows
        double tax2;
        double total;
    };
    // Lines 200.00, of which 100.00 taxable; shipping 10.00; second rate 5 %;
    // a typed second tax of 7.00 stays where it is not computed.
    const Case cases[] = {
        { "computed without shipping", Value(true), Value(false), false, 5.0, 215.0 },
        { "computed with shipping", Value(1), Value(1), false, 5.5, 215.5 },
        { "switch off keeps the typed tax", Value(false), Value(true), true, 7.0, 217.0 },
        { "Null switches are off", Value::null(), Value::null(), true, 7.0, 217.0 },
        { "Null shipping switch", Value(true), Value::null(), false, 5.0, 215.0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        totals::TotalsHeaderInput boxes;
        boxes.shipping = 10;
        boxes.taxRate2 = 5;
        boxes.typedTax2 = 7;
        boxes.calcTax2 = c.boxCalcTax2;
        boxes.taxShipping2 = !c.boxCalcTax2;
        boxes.calculatePrice = true;
        boxes.paid = 40;
        const totals::TotalsHeaderInput in = StockMoveTotals::input(boxes, c.calcTax2, c.taxShipping2);
        EXPECT_FALSE(in.calculatePrice);
        const totals::HeaderTotals t = totals::computeHeaderTotals(tiz::core::Money::fromInteger(200), tiz::core::Money::fromInteger(100), in);
        EXPECT_DOUBLE_EQ(t.tax2, c.tax2);
        EXPECT_DOUBLE_EQ(t.total, c.total);
        EXPECT_DOUBLE_EQ(t.balanceDue, c.total);
        EXPECT_DOUBLE_EQ(t.tax, 0);
    }
}

}  // namespace
