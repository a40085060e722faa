#pragma once

#include <QDomElement>
#include <QString>

namespace tiz::test {

// How QuickBooks prices a sales line by its item: a line without a rate
// takes the item's price, a discount item's line its discount with
// QuickBooks' sign (a percent off as a negative RatePercent, a fixed
// discount as a negative Rate); a discount item's line takes no quantity.
class QbPeerPrices
{
public:
    // The sales price of an item record as its lines take it ("" for none),
    // in the element the line carries it in ("Rate" or "RatePercent").
    struct Price
    {
        QString element;
        QString value;
    };
    static Price priceOf(const QDomElement &item);
    static bool isDiscountItem(const QDomElement &item);
    // Fills the rate of a new line (InvoiceLineRet) that carries none.
    static void fillOmittedRate(QDomElement line, const QDomElement &item);
};

} // namespace tiz::test
