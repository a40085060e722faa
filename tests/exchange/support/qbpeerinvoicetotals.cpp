#include "qbpeerinvoicetotals.h"

#include "qbpeercompany.h"
#include "qbpeerprices.h"

#include <QDomDocument>
#include <algorithm>
#include <cmath>

namespace tiz::test {

namespace {

    QString childOf(const QDomElement &element, const char *name)
    {
        return element.firstChildElement(QLatin1String(name)).text();
    }

    // QuickBooks keeps money in cents, halves away from zero on the decimal
    // amount: 7 x 0.145 is 1.015 and 1.02, whatever binary the product has.
    // The value is written out to 14 significant digits (more than any
    // amount here carries, fewer than a double holds exactly), and the third
    // decimal of that text decides.
    double cents(double value)
    {
        const double magnitude = std::fabs(value);
        const int wholeDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
        const QString text = QString::number(magnitude, 'f', std::max(3, 14 - wholeDigits));
        const qsizetype point = text.indexOf(u'.');
        qint64 count = text.left(point).toLongLong() * 100 + text.mid(point + 1, 2).toLongLong();
        if (text.at(point + 3) >= u'5')
            ++count;
        return (value < 0 ? -double(count) : double(count)) / 100.0;
    }

    // QuickBooks keeps a rate and a quantity to five places: what a request
    // carries past them is rounded, half away from zero on the decimal text.
    void keepFivePlaces(QDomElement line, const char *name)
    {
        const QDomElement field = line.firstChildElement(QLatin1String(name));
        if (field.isNull())
            return;
        QString text = field.text().trimmed();
        const bool negative = text.startsWith(u'-');
        if (negative)
            text.remove(0, 1);
        const qsizetype point = text.indexOf(u'.');
        if (point < 0 || text.size() - point - 1 <= 5)
            return;
        qint64 count = text.left(point).toLongLong() * 100000 + text.mid(point + 1, 5).toLongLong();
        if (text.at(point + 6) >= u'5')
            ++count;
        QString kept = QString::number(count / 100000) + u'.'
            + QStringLiteral("%1").arg(count % 100000, 5, 10, QLatin1Char('0'));
        if (negative && count != 0)
            kept.prepend(u'-');
        QDomElement replaced = line.ownerDocument().createElement(QLatin1String(name));
        replaced.appendChild(line.ownerDocument().createTextNode(kept));
        line.replaceChild(replaced, field);
    }

    QString centsText(double value)
    {
        return QString::number(cents(value) == 0 ? 0.0 : cents(value), 'f', 2);
    }

    void setField(QDomElement record, const char *name, const QString &text)
    {
        QbPeerCompany::setField(record, QLatin1String(name), text);
    }

    struct Sums
    {
        double subtotal = 0;
        double taxable = 0;
    };

    class InvoiceWalk
    {
    public:
        InvoiceWalk(const QbPeerCompany &company, const QbPeerInvoiceTotals::ItemOf &itemOf)
            : m_company(company)
            , m_itemOf(itemOf)
        {
        }

        // The lines of a container (the invoice or a group), in order;
        // returns their sum.
        double walk(QDomElement parent)
        {
            double above = 0; // the amount of the line above
            double sinceSubtotal = 0;
            double sum = 0;
            for (QDomElement line = parent.firstChildElement(); !line.isNull(); line = line.nextSiblingElement()) {
                if (line.tagName() == u"InvoiceLineGroupRet") {
                    const double group = walk(line);
                    setField(line, "TotalAmount", centsText(group));
                    above = group;
                    sinceSubtotal += group;
                    sum += group;
                    continue;
                }
                if (line.tagName() != u"InvoiceLineRet")
                    continue;
                keepFivePlaces(line, "Rate");
                keepFivePlaces(line, "Quantity");
                const bool subtotalLine = m_itemOf(line).tagName() == u"ItemSubtotalRet";
                double amount = childOf(line, "Amount").toDouble();
                if (subtotalLine) {
                    amount = cents(sinceSubtotal);
                } else if (!line.firstChildElement(QStringLiteral("RatePercent")).isNull()) {
                    amount = cents(childOf(line, "RatePercent").toDouble() * above / 100.0);
                } else if (!line.firstChildElement(QStringLiteral("Rate")).isNull()) {
                    // A discount line's amount is its rate, whatever
                    // quantity its window was given.
                    const QString quantity = childOf(line, "Quantity");
                    const bool once = quantity.isEmpty() || QbPeerPrices::isDiscountItem(m_itemOf(line));
                    amount = cents((once ? 1.0 : quantity.toDouble()) * childOf(line, "Rate").toDouble());
                }
                if (subtotalLine || !line.firstChildElement(QStringLiteral("Amount")).isNull()
                    || !line.firstChildElement(QStringLiteral("Rate")).isNull()
                    || !line.firstChildElement(QStringLiteral("RatePercent")).isNull())
                    setField(line, "Amount", centsText(amount));
                above = amount;
                if (subtotalLine) {
                    sinceSubtotal = 0;
                    continue;
                }
                sinceSubtotal += amount;
                sum += amount;
                if (taxable(line))
                    m_taxable += amount;
            }
            return sum;
        }

        double taxableSum() const { return m_taxable; }

    private:
        bool taxable(const QDomElement &line) const
        {
            const QString code = line.firstChildElement(QStringLiteral("SalesTaxCodeRef"))
                                     .firstChildElement(QStringLiteral("FullName"))
                                     .text();
            if (code.isEmpty())
                return true;
            const QDomElement held = m_company.find(QStringLiteral("SalesTaxCodeRet"), code);
            return held.isNull() || childOf(held, "IsTaxable") != u"false";
        }

        const QbPeerCompany &m_company;
        const QbPeerInvoiceTotals::ItemOf &m_itemOf;
        double m_taxable = 0;
    };

    // The entry a reference names, by its ListID or else its FullName.
    QDomElement referenced(const QbPeerCompany &company, const QDomElement &reference, const char *retElement)
    {
        if (reference.isNull())
            return {};
        const QString listId = childOf(reference, "ListID");
        const QDomElement byId
            = listId.isEmpty() ? QDomElement() : company.find(QLatin1String(retElement), listId);
        return byId.isNull() ? company.find(QLatin1String(retElement), childOf(reference, "FullName")) : byId;
    }

    QDomElement taxItemOf(const QbPeerCompany &company, const QDomElement &reference)
    {
        const QDomElement single = referenced(company, reference, "ItemSalesTaxRet");
        return single.isNull() ? referenced(company, reference, "ItemSalesTaxGroupRet") : single;
    }

    // QuickBooks taxes nothing of a customer whose own code is not taxable.
    bool customerTaxed(const QDomElement &invoice, const QbPeerCompany &company)
    {
        QDomElement code = invoice.firstChildElement(QStringLiteral("CustomerSalesTaxCodeRef"));
        if (code.isNull())
            code = referenced(company, invoice.firstChildElement(QStringLiteral("CustomerRef")), "CustomerRet")
                       .firstChildElement(QStringLiteral("SalesTaxCodeRef"));
        const QDomElement held = referenced(company, code, "SalesTaxCodeRet");
        return held.isNull() || childOf(held, "IsTaxable") != u"false";
    }

    // The rates QuickBooks taxes by: a tax item's one, a group's each of
    // its components'; none when the invoice names no tax item it holds.
    QList<double> taxRates(const QDomElement &taxItem, const QbPeerCompany &company)
    {
        if (taxItem.tagName() == u"ItemSalesTaxRet")
            return { childOf(taxItem, "TaxRate").toDouble() };
        QList<double> rates;
        for (QDomElement part = taxItem.firstChildElement(QStringLiteral("ItemSalesTaxRef")); !part.isNull();
             part = part.nextSiblingElement(QStringLiteral("ItemSalesTaxRef")))
            rates << childOf(referenced(company, part, "ItemSalesTaxRet"), "TaxRate").toDouble();
        return rates;
    }

} // namespace

void QbPeerInvoiceTotals::fillCustomerTax(QDomElement invoice, const QbPeerCompany &company)
{
    const QDomElement customer
        = referenced(company, invoice.firstChildElement(QStringLiteral("CustomerRef")), "CustomerRet");
    // A customer without a tax item of his own is taxed by the company's
    // most common one, its sales tax preference.
    const QDomElement companyItem = company.records(QStringLiteral("PreferencesRet"))
                                        .value(0)
                                        .firstChildElement(QStringLiteral("SalesTaxPreferences"))
                                        .firstChildElement(QStringLiteral("DefaultItemSalesTaxRef"));
    for (const char *name : { "ItemSalesTaxRef", "CustomerSalesTaxCodeRef" }) {
        if (!invoice.firstChildElement(QLatin1String(name)).isNull())
            continue;
        const bool item = qstrcmp(name, "ItemSalesTaxRef") == 0;
        QDomElement own = customer.firstChildElement(item ? QStringLiteral("ItemSalesTaxRef") : QStringLiteral("SalesTaxCodeRef"));
        if (own.isNull() && item)
            own = companyItem;
        if (own.isNull())
            continue;
        QDomElement copy = own.cloneNode(true).toElement();
        copy.setTagName(QLatin1String(name));
        const QDomElement firstLine = invoice.firstChildElement(QStringLiteral("InvoiceLineRet"));
        if (firstLine.isNull())
            invoice.appendChild(copy);
        else
            invoice.insertBefore(copy, firstLine);
    }
}

void QbPeerInvoiceTotals::fillTaxCode(QDomElement line, const QDomElement &item)
{
    if (line.tagName() != u"InvoiceLineRet" || !line.firstChildElement(QStringLiteral("SalesTaxCodeRef")).isNull())
        return;
    const QDomElement code = item.firstChildElement(QStringLiteral("SalesTaxCodeRef"));
    if (!code.isNull())
        line.appendChild(code.cloneNode(true));
}

void QbPeerInvoiceTotals::recompute(QDomElement invoice, const QbPeerCompany &company, const ItemOf &itemOf)
{
    InvoiceWalk walk(company, itemOf);
    const double subtotal = cents(walk.walk(invoice));
    // The tax item decides the rate; a percentage alone only without one.
    QString percentage = childOf(invoice, "SalesTaxPercentage");
    QList<double> rates;
    const QDomElement taxItem = taxItemOf(company, invoice.firstChildElement(QStringLiteral("ItemSalesTaxRef")));
    if (!taxItem.isNull()) {
        rates = taxRates(taxItem, company);
        double sum = 0;
        for (double rate : rates)
            sum += rate;
        percentage = QString::number(sum, 'g', 10);
    } else if (!percentage.isEmpty()) {
        rates = { percentage.toDouble() };
    }
    const double taxable = customerTaxed(invoice, company) ? cents(walk.taxableSum()) : 0.0;
    double tax = 0;
    for (double rate : rates) // each component's tax to the cent by itself
        tax += cents(rate * taxable / 100.0);
    tax = cents(tax);
    setField(invoice, "Subtotal", centsText(subtotal));
    if (!percentage.isEmpty()) {
        setField(invoice, "SalesTaxPercentage", percentage);
        setField(invoice, "SalesTaxTotal", centsText(tax));
    }
    // QuickBooks gives the payments applied as a negative amount.
    setField(invoice, "BalanceRemaining", centsText(subtotal + tax + childOf(invoice, "AppliedAmount").toDouble()));
}

} // namespace tiz::test
