#include "exchange/qbexport/answers/quickbooksbill.h"

#include "core/connection/companysettings.h"
#include "exchange/qbexport/copies/invoicecopy.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/records/cinvoice.h"

#include <QDomDocument>

namespace qb {

namespace quickbooksbill_detail {

    // The copy's header key of the bill, "subtotal|tax|rate".
    const QString kKey = QStringLiteral("BilledInQuickBooks");

    QString rateText(const QString &rate)
    {
        bool read = false;
        const double value = rate.toDouble(&read);
        return read ? QString::number(value, 'g', 12) : rate;
    }

    QString amountText(tiz::core::Money amount)
    {
        return amount.toText(Module1::gAmountDecimals);
    }

} // namespace quickbooksbill_detail

std::optional<QuickBooksBill> QuickBooksBill::of(const QString &subtotal, const QString &tax, const QString &rate)
{
    const std::optional<tiz::core::Money> sum = tiz::core::Money::fromText(subtotal.trimmed());
    // QuickBooks gives no tax where it bills none.
    const std::optional<tiz::core::Money> taxed
        = tax.trimmed().isEmpty() ? std::optional<tiz::core::Money>(tiz::core::Money()) : tiz::core::Money::fromText(tax.trimmed());
    if (!sum || !taxed)
        return std::nullopt;
    QuickBooksBill bill;
    bill.m_subtotal = *sum;
    bill.m_tax = *taxed;
    bill.m_rate = rate.trimmed();
    return bill;
}

std::optional<QuickBooksBill> QuickBooksBill::ofAnswer(const QString &response, const QString &requestName)
{
    QDomDocument document;
    if (!document.setContent(response))
        return std::nullopt;
    const QDomElement invoice = document.elementsByTagName(requestName + QStringLiteral("Rs"))
                                    .item(0)
                                    .toElement()
                                    .firstChildElement(QStringLiteral("InvoiceRet"));
    if (invoice.isNull())
        return std::nullopt;
    const auto child = [&invoice](const char *name) { return invoice.firstChildElement(QLatin1String(name)).text(); };
    return of(child("Subtotal"), child("SalesTaxTotal"), child("SalesTaxPercentage"));
}

std::optional<QuickBooksBill> QuickBooksBill::ofHeld(const cInvoice &held)
{
    return of(held[cInvoice::Subtotal], held[cInvoice::SalesTaxTotal], held[cInvoice::SalesTaxPercentage]);
}

std::optional<QuickBooksBill> QuickBooksBill::keptIn(const InvoiceCopy &copy)
{
    const QStringList parts = copy.header.value(quickbooksbill_detail::kKey).split(u'|');
    if (parts.size() != 3)
        return std::nullopt;
    return of(parts[0], parts[1], parts[2]);
}

void QuickBooksBill::keepIn(QMap<QString, QString> &copyHeader) const
{
    copyHeader.insert(quickbooksbill_detail::kKey,
        QStringList { m_subtotal.toText(tiz::core::Money::kDecimals), m_tax.toText(tiz::core::Money::kDecimals),
            m_rate }
            .join(u'|'));
}

bool QuickBooksBill::taxedAsStored(const ExportRow &row) const
{
    return tiz::core::Money::fromDouble(row.number("Tax")) == m_tax;
}

QString QuickBooksBill::otherwiseNote(const ExportRow &row) const
{
    using namespace quickbooksbill_detail;
    return QStringLiteral("QuickBooks bills the invoice %1 %2 (a sales tax of %3 at %4 %), where it bills %5 here (a "
                          "sales tax of %6 at %7 %): QuickBooks taxes an invoice it is sent by its sales tax item as "
                          "it stands there, which this program has not read yet. The next import of invoices brings "
                          "QuickBooks' items and its bill of the invoice here, and names it; until then the export "
                          "sends the invoice again only when it is changed here.")
        .arg(row.text("InvNomer"), amountText(total()), amountText(m_tax), rateText(m_rate),
            amountText(tiz::core::Money::fromDouble(row.number("Total"))),
            amountText(tiz::core::Money::fromDouble(row.number("Tax"))),
            rateText(QString::number(row.number("TaxRate"), 'g', 12)));
}

} // namespace qb
