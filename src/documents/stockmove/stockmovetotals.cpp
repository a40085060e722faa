#include "documents/stockmove/stockmovetotals.h"

#include "platform/db/value.h"

namespace tiz::documents {

namespace StockMoveTotals {

    totals::TotalsHeaderInput input(totals::TotalsHeaderInput boxes, const tiz::Value &calcTax2,
                                    const tiz::Value &taxShipping2)
    {
        boxes.calcTax2 = !calcTax2.isEmptyOrNull() && calcTax2.toBool();
        boxes.taxShipping2 = !taxShipping2.isEmptyOrNull() && taxShipping2.toBool();
        // Prices always come from the lines' prices; nothing is paid.
        boxes.calculatePrice = false;
        boxes.paid = 0;
        boxes.salesReceipt = false;
        return boxes;
    }

}  // namespace StockMoveTotals

}  // namespace tiz::documents
