#include "qbpeerinvoicetotals.h"

#include "qbpeercompany.h"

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

    QString centsText(double value)
    {
        return QString::number(cents(value) == 0 ? 0.0 : cents(value), 'f', 2);
    }

    // Sets a field's text, adding the field before the first line when it is missing.
    void setField(QDomElement record, const char *name, const QString &text)
    {
        QDomDocument document = record.ownerDocument();
        QDomElement field = document.createElement(QLatin1String(name));
        field.appendChild(document.createTextNode(text));
        const QDomElement existing = record.firstChildElement(QLatin1String(name));
        if (!existing.isNull()) {
            record.replaceChild(field, existing);
            return;
        }
        QDomElement firstLine;
        for (QDomElement child = record.firstChildElement(); !child.isNull() && firstLine.isNull();
             child = child.nextSiblingElement())
            if (child.tagName().startsWith(QStringLiteral("InvoiceLine")))
                firstLine = child;
        if (firstLine.isNull())
            record.appendChild(field);
        else
            record.insertBefore(field, firstLine);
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
                const bool subtotalLine = m_itemOf(line).tagName() == u"ItemSubtotalRet";
                double amount = childOf(line, "Amount").toDouble();
                if (subtotalLine) {
                    amount = cents(sinceSubtotal);
                } else if (!line.firstChildElement(QStringLiteral("RatePercent")).isNull()) {
                    amount = cents(childOf(line, "RatePercent").toDouble() * above / 100.0);
                } else if (!line.firstChildElement(QStringLiteral("Rate")).isNull()) {
                    const QString quantity = childOf(line, "Quantity");
                    amount = cents((quantity.isEmpty() ? 1.0 : quantity.toDouble()) * childOf(line, "Rate").toDouble());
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

} // namespace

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
    QString percentage = childOf(invoice, "SalesTaxPercentage");
    if (percentage.isEmpty()) {
        const QString taxItem = invoice.firstChildElement(QStringLiteral("ItemSalesTaxRef"))
                                    .firstChildElement(QStringLiteral("ListID"))
                                    .text();
        if (!taxItem.isEmpty())
            percentage = childOf(company.find(QStringLiteral("ItemSalesTaxRet"), taxItem), "TaxRate");
    }
    const double tax = cents(percentage.toDouble() * cents(walk.taxableSum()) / 100.0);
    setField(invoice, "Subtotal", centsText(subtotal));
    if (!percentage.isEmpty()) {
        setField(invoice, "SalesTaxPercentage", percentage);
        setField(invoice, "SalesTaxTotal", centsText(tax));
    }
    // QuickBooks gives the payments applied as a negative amount.
    setField(invoice, "BalanceRemaining", centsText(subtotal + tax + childOf(invoice, "AppliedAmount").toDouble()));
}

} // namespace tiz::test
