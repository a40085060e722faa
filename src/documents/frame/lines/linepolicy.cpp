#include "documents/frame/lines/linepolicy.h"

#include <iterator>

namespace tiz::documents {

namespace {

    // Later editors (work orders, purchase orders, receipts) add their rows.
    const LinePolicy kPolicies[] = {
        { "Invoice", "Quantity", "SalesPrice", "InvDescription", "TaxInv", true, true },
        { "POrder", "Quantity", "ListPrice", "PODescription", "TaxPO", false, false, "POrdNomer", "WarehouseName",
          false, true, "Y", true, true, "FullName" },
        { "Receiver", "ToDayReceiv", "SalesPrice", "PODescription", "TaxPO", false, true, "ReceiverNomer",
          "WarehouseName", true, true, "Y", true, true, "FullName", "YourCost", "ReceivPrice", "ToDayReceiv",
          "InvDescription", "TaxInv", "ToDayReceiv ReceivPrice Quantity Received", "Too large Product Name", 50 },
    };

    // The document kinds of the sales editor share its line policy.
    const char *const kSalesKinds[] = { "Invoice", "SaleReceipt", "Estimate", "Order" };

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
    for (const LinePolicy &policy : kPolicies)
        if (editorKind.compare(QLatin1String(policy.editorKind), Qt::CaseInsensitive) == 0)
            return &policy;
    return nullptr;
}

} // namespace tiz::documents
