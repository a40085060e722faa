#pragma once

#include <QString>

namespace tiz::bench {

// How much a generated company holds. The full size is a shop's ten years;
// the others keep its shape (lines per document, one invoice line in twenty
// from an order line) with fewer documents and items.
struct CompanySize
{
    QString name;
    int items = 0;
    int customers = 0;
    int vendors = 0;
    int invoices = 0;
    int linesPerInvoice = 0;
    int receipts = 0;
    int linesPerReceipt = 0;
    int orders = 0;
    int linesPerOrder = 0;
    // One more invoice ("BIG"), the same at every size from a tenth up, for
    // the timings of a large document.
    int bigInvoiceLines = 0;

    // 100,000 items, 10,000 customers, 500 vendors, 200,000 invoices with
    // 2,000,000 lines, 20,000 receipts with 200,000 lines, 10,000 sales
    // orders with 100,000 lines.
    static CompanySize full();
    // The full company with every count divided by `divisor` (10: a tenth).
    static CompanySize divided(int divisor);
    static CompanySize tenth() { return divided(10); }

    int invoiceLines() const { return invoices * linesPerInvoice; }
    int receiptLines() const { return receipts * linesPerReceipt; }
    int orderLines() const { return orders * linesPerOrder; }
    // "items 100000, customers 10000, …" for a benchmark's log.
    QString figures() const;
};

} // namespace tiz::bench
