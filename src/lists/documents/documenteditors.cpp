/*
 * Maps each document-list mode to the editor that opens it, using a fixed table whose rows name
 * their modes in one space-separated string. documentEditorOf searches the rows from the front and
 * returns the first row that names the mode.
 */
#include "lists/documents/documenteditors.h"

#include <QStringList>

namespace tiz::lists {

namespace {

const DocumentEditor kEditors[] = {
    { "Invoice SaleReceipt Order Estimate", "Invoice", "The sales document editor" },
    { "WorkOrder Transfer", "InvoiceO", "The work order and transfer editor" },
    { "POrder", "POrder", "The purchase order editor" },
    { "Receiver", "Receiver", "The item receipt editor" },
    { "Adjustment", "frmAdjust", "The inventory adjustment editor" },
    { "Payment PaymentVen", "Payment", "The payment editor" },
};

} // namespace

const DocumentEditor *documentEditorOf(const QString &regim)
{
    for (const DocumentEditor &row : kEditors) {
        // Matches whole, case-sensitive words, so "Payment" and "PaymentVen" both find the payment
        // row, while "Pay" finds nothing.
        if (QString::fromLatin1(row.modes).split(QLatin1Char(' ')).contains(regim))
            return &row;
    }
    return nullptr;
}

} // namespace tiz::lists
