/*
 * Defines the full company's counts and derives smaller companies from them by integer division,
 * keeping the lines per document unchanged, then writes all counts as one log line.
 */
#include "support/companysize.h"

#include <algorithm>

namespace tiz::bench {

CompanySize CompanySize::full()
{
    return CompanySize { QStringLiteral("full"), 100000, 10000, 500, 200000, 10, 20000, 10, 10000, 10, 5000 };
}

CompanySize CompanySize::divided(int divisor)
{
    CompanySize size = full();
    // Each count is floored at one so no table is left empty. With divisor 1000, vendors 500/1000
    // gives 0 and is kept as 1. With divisor 100, items become 1000, so bigInvoiceLines drops from
    // 5000 to 1000.
    const auto part = [divisor](int count) { return std::max(1, count / divisor); };
    size.name = divisor == 1 ? QStringLiteral("full") : QStringLiteral("div%1").arg(divisor);
    size.items = part(size.items);
    size.customers = part(size.customers);
    size.vendors = part(size.vendors);
    size.invoices = part(size.invoices);
    size.receipts = part(size.receipts);
    size.orders = part(size.orders);
    // A big invoice larger than a small company's items would repeat them.
    size.bigInvoiceLines = std::min(size.bigInvoiceLines, size.items);
    return size;
}

QString CompanySize::figures() const
{
    return QStringLiteral("company %1: items %2, customers %3, vendors %4, invoices %5 with %6 lines "
                          "(+1 with %7), receipts %8 with %9 lines, sales orders %10 with %11 lines")
        .arg(name)
        .arg(items)
        .arg(customers)
        .arg(vendors)
        .arg(invoices)
        .arg(invoiceLines())
        .arg(bigInvoiceLines)
        .arg(receipts)
        .arg(receiptLines())
        .arg(orders)
        .arg(orderLines());
}

} // namespace tiz::bench
