/*
 * Holds two fixed tables for the main window: one row per tab number giving the docked form kind,
 * list mode, status and title texts, main-font and party flags, and the "not available" text, and
 * a smaller table of header-bar colours. findTab and headerColour each scan their table from the
 * top and return the first row whose tab matches, so table order only matters if a number repeats.
 * A number missing from a table gives null or nullopt. For example, tab 14 is in neither table,
 * and tab 12 has a descriptor but no colour, so docking it leaves the header colour unchanged.
 */
#include "shell/docking/tabdescriptor.h"

namespace tiz::shell {

namespace {

    // Short names for the two kinds most rows use; the report wizard and company form rows spell
    // out their kinds.
    constexpr auto Master = DockedFormKind::MasterDataList;
    constexpr auto Document = DockedFormKind::DocumentList;

    // Fields follow TabDescriptor's order: tab, kind, regim, statusText, titleText, mainFont,
    // everyParty, missing. Only the report wizard (11) and company form (111) rows have an empty
    // regim. Tab 30 is absent because the dashboard is handled separately through kDashboardTab.
    const TabDescriptor kTabs[] = {
        { 1, Master, "Warehouse", "Warehouse List", ": Warehouse List", true, true,
            "The location list" },
        { 2, Master, "Vendor", "Vendor List", ": Vendor List", false, true, "The vendor list" },
        { 3, Document, "POrder", "Purchase Order List", ": Purchase Order List", true, true,
            "The purchase order list" },
        { 4, Document, "Receiver", "Receive items list", ": Receive items list", true, true,
            "The list of item receipts" },
        { 5, Document, "PaymentVen", "Payment to Vendor List", ": Payment to Vendor List", true,
            true, "The list of payments to vendors" },
        { 6, Master, "Customer", "Customer:Job List", ": Customer:Job List", false, true,
            "The customer list" },
        { 7, Document, "Order", "Sales Order List", ": Sales Order List", true, true,
            "The sales order list" },
        { 8, Document, "Invoice", "Invoice List", ": Invoice List", true, false,
            "The invoice list" },
        { 9, Document, "Payment", "Payment List", ": Payment List", true, true,
            "The customer payment list" },
        { 10, Master, "Product", "Item list", ": Item List", true, true, "The item list" },
        { 11, DockedFormKind::ReportWizard, "", "Report Wizard", ": Report Wizard", true, false,
            "The report wizard" },
        { 12, Master, "PaymentTerms", "Payment Terms List", ": Payment Terms List", true, true,
            "The payment terms list" },
        { 13, Master, "Comments", "Customer Message List ", ": Customer Message List", true, true,
            "The customer message list" },
        { 15, Master, "CustomerType", "Customer Type List", ": Customer Type List", true, true,
            "The customer type list" },
        { 16, Master, "JobType", "Job Type List", ": Job Type List", true, true,
            "The job type list" },
        { 17, Master, "CustomerTax", "Customer Tax Code List", ": Customer Tax Code List", true,
            true, "The tax code list" },
        { 18, Master, "ShipVia", "Ship Via List", ": Ship Via List", true, true,
            "The ship via list" },
        { 19, Master, "PaymentMethod", "Payment Method List", ": Payment Method List", true, true,
            "The payment method list" },
        { 20, Master, "VendorType", "Vendor Type List", ": Vendor Type List", true, true,
            "The vendor type list" },
        { 21, Document, "SaleReceipt", "Sales Receipts List", ": Sales Receipts List", true, false,
            "The sales receipt list" },
        { 22, Document, "WorkOrder", "Work Orders List", ": Work Orders List", true, false,
            "The work order list" },
        { 23, Document, "Transfer", "Transfers List", ": Transfers List", true, false,
            "The transfer list" },
        { 24, Document, "Adjustment", "Adjustment list", ": Adjustment list", true, true,
            "The adjustment list" },
        { 25, Document, "Estimate", "Estimates List", ": Estimates List", true, true,
            "The estimate list" },
        { 111, DockedFormKind::CompanyForm, "", "Edit information about company ", ": Company",
            true, false, "The company form" },
    };

    // Pairs a tab number with the colour the header bar takes after that tab is chosen.
    struct HeaderColour
    {
        int tab;
        QColor colour;
    };

    // Only tabs 1 to 11 have a colour; any other tab, such as 12 or 25, gives nullopt, and
    // List1_Click then keeps the header's current colour. The rows are not in tab order, which is
    // harmless because lookup is linear.
    const HeaderColour kHeaderColours[] = {
        { 1, QColor(128, 0, 0) },
        { 8, QColor(128, 0, 0) },
        { 2, QColor(0, 0, 128) },
        { 3, QColor(0, 0, 192) },
        { 6, QColor(0, 0, 192) },
        { 4, QColor(106, 157, 136) },
        { 5, QColor(192, 0, 192) },
        { 7, QColor(128, 128, 128) },
        { 9, QColor(128, 128, 0) },
        { 10, QColor(0, 128, 0) },
        { 11, QColor(128, 0, 128) },
    };

} // namespace

// Returns a pointer into the static table, so it stays valid for the whole run; callers must not
// free it.
const TabDescriptor *findTab(int tab)
{
    for (const TabDescriptor &descriptor : kTabs) {
        if (descriptor.tab == tab)
            return &descriptor;
    }
    return nullptr;
}

// Returns the colour by value; e.g. tab 2 gives QColor(0, 0, 128), and tab 111 gives nullopt.
std::optional<QColor> headerColour(int tab)
{
    for (const HeaderColour &row : kHeaderColours) {
        if (row.tab == tab)
            return row.colour;
    }
    return std::nullopt;
}

} // namespace tiz::shell
