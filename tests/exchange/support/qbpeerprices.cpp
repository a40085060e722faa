/*
 * Works out the rate a sales line takes from its item record, and writes that rate into a line
 * that carries none. priceOf picks the element and the value by the item's kind, and a discount
 * item gives a negated figure. fillOmittedRate calls priceOf and places the new rate element among
 * the line's children.
 */
#include "qbpeerprices.h"

#include <QDomDocument>

namespace tiz::test {

namespace {

    // Text of the first child with that name; "" when there is none, as a null element has empty
    // text.
    QString priceChildText(const QDomElement &element, const char *name)
    {
        return element.firstChildElement(QLatin1String(name)).text();
    }

    // The amount QuickBooks takes off, as a line's (negative) figure.
    QString negated(const QString &size)
    {
        // Text that is not a number also reads as 0. A zero is written as 0 rather than -0, and 15
        // significant digits keep, for example, "12.5" as "-12.5".
        const double value = size.toDouble();
        return QString::number(value == 0 ? 0.0 : -value, 'g', 15);
    }

} // namespace

bool QbPeerPrices::isDiscountItem(const QDomElement &item)
{
    return item.tagName() == u"ItemDiscountRet";
}

QbPeerPrices::Price QbPeerPrices::priceOf(const QDomElement &item)
{
    // A discount item's percent wins over its fixed rate; with neither, the value is empty and
    // fillOmittedRate adds nothing.
    if (isDiscountItem(item)) {
        const QString percent = priceChildText(item, "DiscountRatePercent");
        if (!percent.isEmpty())
            return { QStringLiteral("RatePercent"), negated(percent) };
        const QString fixed = priceChildText(item, "DiscountRate");
        return { QStringLiteral("Rate"), fixed.isEmpty() ? QString() : negated(fixed) };
    }
    // Sales prices sit in SalesOrPurchase, SalesAndPurchase or (inventory) the item itself.
    const QDomElement sales = item.firstChildElement(QStringLiteral("SalesOrPurchase"));
    if (!sales.isNull())
        return { QStringLiteral("Rate"), priceChildText(sales, "Price") };
    // With neither block, as for an inventory item, SalesPrice is read from the item itself.
    QDomElement salesAndPurchase = item.firstChildElement(QStringLiteral("SalesAndPurchase"));
    if (salesAndPurchase.isNull())
        salesAndPurchase = item;
    return { QStringLiteral("Rate"), priceChildText(salesAndPurchase, "SalesPrice") };
}

void QbPeerPrices::fillOmittedRate(QDomElement line, const QDomElement &item)
{
    // A line that already has Rate or RatePercent keeps it, and a null item gives nothing to copy.
    if (item.isNull() || !line.firstChildElement(QStringLiteral("Rate")).isNull()
        || !line.firstChildElement(QStringLiteral("RatePercent")).isNull())
        return;
    const Price price = priceOf(item);
    if (price.value.isEmpty())
        return;
    QDomElement rate = line.ownerDocument().createElement(price.element);
    rate.appendChild(line.ownerDocument().createTextNode(price.value));
    // In the schema's place: after the quantity, or the description, or the item.
    QDomElement before;
    // The first of these the line holds wins: a line with both Quantity and Desc gets its rate
    // after Quantity.
    for (const char *name : { "Quantity", "Desc", "ItemRef" })
        if (before.isNull())
            before = line.firstChildElement(QLatin1String(name));
    if (before.isNull())
        line.appendChild(rate);
    else
        line.insertAfter(rate, before);
}

} // namespace tiz::test
