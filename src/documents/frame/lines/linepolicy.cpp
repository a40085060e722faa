/*
 * Keeps the line policy of each document editor as constant rows and maps an editor kind to one of
 * them. linePolicyFor compares kinds without regard to case. The four sales kinds share the
 * table's first row, the invoice's. "WorkOrder" and "Transfer" get rows kept outside the table,
 * and every other kind is looked up by the editorKind of the table rows. The returned references
 * and pointers point into static storage, so callers may keep them.
 */
#include "documents/frame/lines/linepolicy.h"

#include <iterator>

namespace tiz::documents {

namespace {

    // Later editors (work orders, purchase orders, receipts) add their rows.
    const LinePolicy kPolicies[] = {
        { .editorKind = "Invoice",
          .quantityColumn = "Quantity",
          .priceSource = "SalesPrice",
          .descriptionSource = "InvDescription",
          .taxSource = "TaxInv",
          .checksStock = true,
          .asksGroupDelete = true,
          .discountTakenOnce = true },
        // Replacing a group line asks first; "&Delete" takes one line without a question.
        { "POrder", "Quantity", "ListPrice", "PODescription", "TaxPO", false, true, "POrdNomer", "WarehouseName",
          false, true, "Y", true, true, "FullName" },
        { .editorKind = "Receiver",
          .quantityColumn = "ToDayReceiv",
          .priceSource = "SalesPrice",
          .descriptionSource = "PODescription",
          .taxSource = "TaxPO",
          .checksStock = false,
          .asksGroupDelete = true,
          .numberColumn = "ReceiverNomer",
          .locationColumn = "WarehouseName",
          .deletesBlock = true,
          .allLocations = true,
          .unlistedTaxable = "Y",
          .unlistedKeepsType = true,
          .unlistedClearsDescription = true,
          .jobColumn = "FullName",
          .codeLimit = 50,
          .codeTooLong = "Too large Product Name",
          .costSource = "YourCost",
          .costColumn = "ReceivPrice",
          .receivedColumn = "ToDayReceiv",
          .typedDescriptionSource = "InvDescription",
          .typedTaxSource = "TaxInv",
          .numericColumns = "ToDayReceiv ReceivPrice Quantity Received" },
    };

    // The document kinds of the sales editor share its line policy.
    const char *const kSalesKinds[] = { "Invoice", "SaleReceipt", "Estimate", "Order" };
    // Transfers (and work orders, below): a typed item at its sales price,
    // a picked one at its cost from the source location's stock.
    const LinePolicy kStockMovePolicy = { .editorKind = "WorkOrder",
                                          .quantityColumn = "Quantity",
                                          .priceSource = "SalesPrice",
                                          .descriptionSource = "InvDescription",
                                          .taxSource = "TaxInv",
                                          .checksStock = true,
                                          .asksGroupDelete = true,
                                          .numberColumn = "InvNomer",
                                          .locationColumn = "Location",
                                          .deletesBlock = true,
                                          .allLocations = true,
                                          .unlistedTaxable = "",
                                          .unlistedKeepsType = false,
                                          .unlistedClearsDescription = false,
                                          .jobColumn = nullptr,
                                          .pickerRegim = "ProductW",
                                          .pickerParent = "Receiver",
                                          .pickedPriceSource = "YourCost",
                                          .pickedComponentPrefix = "   ",
                                          .picksFromSourceLocation = true,
                                          .doubleClickTogglesTax = true,
                                          .codeFirst = true,
                                          .codeLimit = 50,
                                          .codeTooLong = "Too large Product Name",
                                          .descriptionLimited = false,
                                          .blankRowStops = true,
                                          .closingLocksAll = false };
    // A work order values its components at their cost, typed or picked,
    // so that what it makes costs what went into it.
    const LinePolicy kWorkOrderPolicy = [] {
        // kStockMovePolicy is defined above this in the same file, so it is already initialized
        // when this copy is made; the work order differs from a transfer only in pricing a typed
        // item at its cost.
        LinePolicy own = kStockMovePolicy;
        own.priceSource = "YourCost";
        return own;
    }();

} // namespace

const LinePolicy &salesLinePolicy()
{
    // The first table row is the invoice's, so reordering kPolicies would change every sales
    // editor's policy.
    return kPolicies[0];
}

const LinePolicy *linePolicyFor(const QString &editorKind)
{
    // Checked first, so "Estimate", "order" or "SaleReceipt" all get the invoice row even though
    // no table row names them.
    for (const char *kind : kSalesKinds)
        if (editorKind.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            return &salesLinePolicy();
    // These two kinds have no row in kPolicies and so must be matched before the table search; a
    // transfer keeps the sales price for a typed item, while a work order takes the cost.
    if (editorKind.compare(QLatin1String("WorkOrder"), Qt::CaseInsensitive) == 0)
        return &kWorkOrderPolicy;
    if (editorKind.compare(QLatin1String("Transfer"), Qt::CaseInsensitive) == 0)
        return &kStockMovePolicy;
    // What is left is found by the row's own kind, e.g. "POrder" or "Receiver".
    for (const LinePolicy &policy : kPolicies)
        if (editorKind.compare(QLatin1String(policy.editorKind), Qt::CaseInsensitive) == 0)
            return &policy;
    // An unknown kind gives nullptr; policy() in SalesLines then falls back to the sales row.
    return nullptr;
}

} // namespace tiz::documents
