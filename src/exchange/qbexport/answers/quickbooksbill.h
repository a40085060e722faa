#pragma once

#include "core/values/decimals/money.h"

#include <QMap>
#include <QString>
#include <optional>

namespace qb {

class ExportRow;
class InvoiceCopy;
class cInvoice;

// What QuickBooks bills an invoice, as QuickBooks itself gives it: in its
// answer to a request, or in its invoice as a query reads it. QuickBooks
// taxes an invoice it is sent by its sales tax item as it stands there,
// which the program may not have read yet: what it billed is read back,
// never worked out here.
class QuickBooksBill
{
public:
    // The bill of the InvoiceRet in the answer to requestName ("InvoiceAdd",
    // "InvoiceMod"); none when the answer gives no subtotal to read.
    static std::optional<QuickBooksBill> ofAnswer(const QString &response, const QString &requestName);
    // QuickBooks' invoice as the run's query read it; none without a subtotal.
    static std::optional<QuickBooksBill> ofHeld(const cInvoice &held);

    // The bill QuickBooks answered the last request with where it billed
    // the invoice otherwise than here, as the invoice's copy keeps it.
    static std::optional<QuickBooksBill> keptIn(const InvoiceCopy &copy);
    void keepIn(QMap<QString, QString> &copyHeader) const;

    // Whether the invoice as stored here bills the same sales tax (its
    // lines go as they stand here; the tax QuickBooks computes itself).
    bool taxedAsStored(const ExportRow &row) const;
    // The sentence naming the invoice billed otherwise, with both bills.
    QString otherwiseNote(const ExportRow &row) const;

private:
    static std::optional<QuickBooksBill> of(const QString &subtotal, const QString &tax, const QString &rate);
    tiz::core::Money total() const { return m_subtotal + m_tax; }

    tiz::core::Money m_subtotal;
    tiz::core::Money m_tax;
    QString m_rate; // QuickBooks' SalesTaxPercentage as it gives it; "" for none
};

} // namespace qb
