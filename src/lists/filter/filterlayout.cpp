/*
 * Tells the filter dialog which rows to show and how to caption them for a named list. forList
 * starts from FilterLayout's defaults and changes them by list-name group; only the first matching
 * branch applies, and an unknown name keeps every default.
 */
#include "lists/filter/filterlayout.h"

#include <QStringList>

namespace tiz::lists {

namespace {

    // Exact, case-sensitive comparison against each name.
    bool in(const QString &name, std::initializer_list<const char *> names)
    {
        for (const char *n : names) {
            if (name == QLatin1String(n))
                return true;
        }
        return false;
    }

    // Captions shared by the item lists; the Location and Date captions are left to each branch.
    void itemCaptions(FilterLayout &l)
    {
        l.chkLocation = QStringLiteral("Item Type");
        l.chkNumber = QStringLiteral("Item Name from");
        l.chkName = QStringLiteral("Description:");
        l.chkTotal = QStringLiteral("On Hand:");
        l.chkBalance = QStringLiteral("Price:");
        l.chkGroup = QStringLiteral("Department");
    }

} // namespace

FilterLayout FilterLayout::forList(const QString &n)
{
    FilterLayout l;
    // Customers and vendors show no date row and no total row.
    if (in(n, { "CustomerList", "VendorList", "CustomerListL", "VendorListL" })) {
        l.dateRow = l.dateCheck = false;
        l.totalRow = false;
        l.chkNumber = QStringLiteral("Name from");
    } else if (in(n, { "ProductList", "ProductListL" })) {
        itemCaptions(l);
        l.locationRow = true;
        l.wideLocation = true;
        l.dateRow = l.dateCheck = false; // the Location row takes the Date row's place
    } else if (in(n, { "ProductListPOS", "ProductWList", "ProductWListL" })) {
        itemCaptions(l);
        l.dateRow = l.dateCheck = false;
        // Of these three, only ProductListPOS keeps its total row.
        l.totalRow = n == QLatin1String("ProductListPOS");
    } else if (n == QLatin1String("ProductListReport")) {
        // Sets captions one by one instead of through itemCaptions, so the number and group rows
        // keep their default captions, and the date row stays shown.
        l.chkDate = QStringLiteral("Period from:");
        l.locationRow = true;
        l.wideLocation = true;
        l.chkLocation = QStringLiteral("Item Type");
        l.chkName = QStringLiteral("Description:");
        l.chkTotal = QStringLiteral("On hand:");
        l.chkBalance = QStringLiteral("Price:");
    } else if (in(n, { "EstimateList", "SaleReceiptList" })) {
        l.balanceRow = false;
        l.chkName = QStringLiteral("Customer");
        // The status row is shown only by the branches that set it.
        l.statusRow = true;
    } else if (n == QLatin1String("WorkOrderList")) {
        l.chkName = QStringLiteral("Product");
        l.chkTotal = QStringLiteral("Quantity");
        l.chkBalance = QStringLiteral("Amount");
        l.statusRow = true;
    } else if (n == QLatin1String("TransferList")) {
        l.balanceRow = false;
        l.chkName = QStringLiteral("Destination");
        l.locationRow = true;
        l.wideLocation = true;
        l.chkLocation = QStringLiteral("Source Location");
        l.statusRow = true;
    } else if (n == QLatin1String("AdjustmentList")) {
        l.balanceRow = false;
        l.chkName = QStringLiteral("Location");
    } else if (in(n,
                   { "InvoiceList", "POrderList", "ReceiverList", "OrderList", "PaymentList",
                       "PaymentVenList" })) {
        // Document lists keep the date row but have no balance row.
        l.statusRow = true;
        l.balanceRow = false;
    }
    return l;
}

} // namespace tiz::lists
