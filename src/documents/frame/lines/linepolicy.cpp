#include "documents/frame/lines/linepolicy.h"

#include <iterator>

namespace tiz::documents {

namespace {

    // Later editors (work orders, purchase orders, receipts) add their rows.
    const LinePolicy kPolicies[] = {
        { "Invoice", "Quantity", "SalesPrice", "InvDescription", "TaxInv", true, true },
        { "POrder", "Quantity", "ListPrice", "PODescription", "TaxPO", false, false, "POrdNomer", "WarehouseName",
          false, true, "Y", true, true, "FullName" },
    };

    // The document kinds of the sales editor share its line policy.
    const char *const kSalesKinds[] = { "Invoice", "SaleReceipt", "Estimate", "Order" };
    // Work orders and transfers: a typed item at its sales price, a picked
    // one at its cost from the source location's stock.
    const LinePolicy kStockMovePolicy = { "WorkOrder", "Quantity", "SalesPrice", "InvDescription", "TaxInv", true,
                                          true, "InvNomer", "Location", true, true, "", false, false, nullptr,
                                          "ProductW", "Receiver", "YourCost", "   ", true, true, true, 50,
                                          "Too large Product Name", false, true, false };
    const char *const kStockMoveKinds[] = { "WorkOrder", "Transfer" };

} // namespace

const LinePolicy &salesLinePolicy()
{
    return kPolicies[0];
}

const LinePolicy *linePolicyFor(const QString &editorKind)
{
    for (const char *kind : kSalesKinds)
        if (editorKind.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return &salesLinePolicy();
    for (const char *kind : kStockMoveKinds)
        if (editorKind.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return &kStockMovePolicy;
    for (const LinePolicy &policy : kPolicies)
        if (editorKind.compare(QLatin1String(policy.editorKind), Qt::CaseInsensitive) == 0)
            return &policy;
    return nullptr;
}

} // namespace tiz::documents
