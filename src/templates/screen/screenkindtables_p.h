/*
 * Parallel lookup tables keyed by a dialog kind's position in kDialogKinds. kDisplayNames must
 * keep the same order and the same ten entries, and kDialogCaptions must keep one row per kind in
 * that order. Adding or moving a kind therefore means changing all three at the same position.
 * Each caption row holds one entry per check-box index and matches ScreenKinds::BoxCount (44). The
 * three list tables hold 26 entries each and match ListKinds::BoxCount. ScreenKinds and ListKinds
 * read these tables only through the index that dialogKind returns and the pointer that
 * listCaptions returns.
 */
#pragma once

// The captions the screen-options and list-options dialogs give their
// check boxes, per kind; nullptr: the box is not offered for the kind.

namespace tiz::templates::screen {

// Entries are matched exactly and case-sensitively against the kind string. The position found
// here is the row used in both tables below, so "Receiver" at 5 maps to "Item Receipt" and to the
// sixth caption row.
constexpr const char *kDialogKinds[] = {"Invoice", "SaleReceipt", "Order",   "Estimate",   "POrder",
                                        "Receiver", "Payment",    "PaymentVen", "Transfer", "WorkOrder"};
// Payment and PaymentVen both display as "Payment". Only their caption rows differ, at box 1
// ("Customer" versus "Vendor") and box 21 ("Deposit" versus "Credit").
constexpr const char *kDisplayNames[] = {"Invoice",      "Sale Receipt", "Sales Order", "Estimate",
                                         "Purchase Order", "Item Receipt", "Payment",   "Payment",
                                         "Transfer Order", "Work Order"};

// Within a row, the position is the check-box index. Box 0 carries the document's own title, and
// box 17 and box 33 are the document and line locations that hasLocationRule pairs. Boxes 19 and
// 25 are null in all ten rows, so they are hidden for every dialog kind. A row given fewer than 44
// initializers has its remaining entries value-initialized to nullptr, which hides those boxes
// rather than failing to compile. A row given more than 44 entries does not compile.
constexpr const char *kDialogCaptions[][44] = {
    // Invoice
    {"Invoice", "Customer", "Bill to", "Ship to", "Invoice #", "Date", "Date Req.", "POrder No.", "Sales Order No.", "Ship Date", "Payment Terms", "FOB", "Ship Via", "Reference", "Sales person", "Comments", "Group", "Location", "Note", nullptr, "Subtotal", "Shipping", "Tax", "Tax2", "Total", nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", "Vendor", "Discount", "Calculate Tax", "Calculate Tax 2", "Tax Shipping", "Tax Shipping 2", "Calculate Price as Amount / Quantity", nullptr, "Warranty", nullptr},
    // SaleReceipt
    {"Receipt", "Customer", "Bill to", "Ship to", "Receipt #", "Date", "Date Req.", "POrder No.", "Sales Order No.", "Ship Date", "Payment Terms", "FOB", "Ship Via", "Reference", "Sales person", "Comments", "Group", "Location", "Note", nullptr, "Subtotal", "Shipping", "Tax", "Tax2", "Total", nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", "Vendor", "Discount", "Calculate Tax", "Calculate Tax 2", "Tax Shipping", "Tax Shipping 2", "Calculate Price as Amount / Quantity", nullptr, "Warranty", nullptr},
    // Order
    {"Sales Order", "Customer", "Bill to", "Ship to", "Order #", "Date", "Due Date", "POrder No.", "Sales Order No.", "Ship Date", "Payment Terms", "FOB", "Ship Via", "Reference", "Sales person", "Comments", "Group", "Location", "Note", nullptr, "Subtotal", "Shipping", "Tax", "Tax2", "Total", nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", "Vendor", "Discount", "Calculate Tax", "Calculate Tax 2", "Tax Shipping", "Tax Shipping 2", "Calculate Price as Amount / Quantity", nullptr, nullptr, nullptr},
    // Estimate
    {"Estimate", "Customer", "Bill to", "Ship to", "Order #", "Date", "Due Date", "POrder No.", "Sales Order No.", "Ship Date", "Payment Terms", "FOB", "Ship Via", "Reference", "Sales person", "Comments", "Group", "Location", "Note", nullptr, "Subtotal", "Shipping", "Tax", "Tax2", "Total", nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", "Vendor", "Discount", "Calculate Tax", "Calculate Tax 2", "Tax Shipping", "Tax Shipping 2", "Calculate Price as Amount / Quantity", nullptr, nullptr, nullptr},
    // POrder
    {"Purchase Order", "Vendor", "Bill to", "Ship to", "POrder No", "Date", "Expected Date", nullptr, nullptr, nullptr, "Payment Terms", "FOB", "Ship Via", "Reference", "Sales person", "Comments", "Group", "Location", "Note", nullptr, "Subtotal", "Shipping", "Tax", "Tax2", "Total", nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", "Customer:Job", "Discount", "Calculate Tax", "Calculate Tax 2", "Tax Shipping", "Tax Shipping 2", "Calculate Price as Amount / Quantity", "Received", nullptr, nullptr},
    // Receiver
    {"Item Receipt", "Vendor", "Payment Terms", "Vendor Invoice", "Item Receipt No.", "Date", "Date Received", "POrder No.", "Reference", "Sales person", nullptr, nullptr, nullptr, nullptr, nullptr, "Comments", "Group", "Location", "Note", nullptr, "Subtotal", "Shipping", "Tax", nullptr, "Total", nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", "Customer:Job", "Discount", "Calculate Tax", nullptr, "Tax Shipping", nullptr, nullptr, nullptr, "Warranty", "Costs"},
    // Payment
    {"Payment", "Customer", "Payment Method", nullptr, "Number", "Date", "Date Paid", nullptr, "Reference", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Comments", "Group", nullptr, nullptr, nullptr, "Applied total", "Deposit", nullptr, nullptr, "Paid Amount", nullptr, "Document", "No", "Date", "Balance Due", "Paid Amount", "Notes", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // PaymentVen
    {"Payment", "Vendor", "Payment Method", nullptr, "Number", "Date", "Date Paid", nullptr, "Reference", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Comments", "Group", nullptr, nullptr, nullptr, "Applied total", "Credit", nullptr, nullptr, "Paid Amount", nullptr, "Document", "No", "Date", "Balance Due", "Paid Amount", "Notes", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // Transfer
    {"Transfer Order", nullptr, "Person", nullptr, "Order #", "Date", nullptr, nullptr, nullptr, nullptr, "Destin. Location", "Date Req.", nullptr, "Reference", nullptr, "Comments", "Group", "Source Location", "Memo", nullptr, "Total", nullptr, nullptr, nullptr, nullptr, nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // WorkOrder
    {"Work Order", "Inventory Assembly", "Description", "Quantity", "Order #", "Date", "Price", "Amount", "Serial", "Customer:Job", "Assembly Location", nullptr, nullptr, "Reference", nullptr, "Comments", "Group", "Item Location", "Note", nullptr, "Total", nullptr, nullptr, nullptr, nullptr, nullptr, "Item", "Description", "Tax", "Quantity", "Price", "Amount", "Serial", "Location", "Vendor", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Boxes 6, 24 and 25 are null, so ListKinds::hidden reports them hidden for ProductList.
constexpr const char *kProductListCaptions[26] = {"Item", "Description", "Sales Price", "Vendor Price", "Your Cost", "On Hand", nullptr, "Department", "Received", "Sold", "Sum buying", "Sum Sale", "Taxable", "Bar code", "POrder Descr.", "Color", "Size", "Manufacturer", "Model", "Min Qty", "Max Qty", "Target Qty", "Weight", "Pref Vendor", nullptr, nullptr};
// Boxes 18 to 25 are null. This table differs from the vendor table only in its first caption.
constexpr const char *kCustomerListCaptions[26] = {"Customer", "Company Name", "Phone", "Total", "Type", "Email", "First Name", "Last Name", "Fax", "Contact", "City", "State", "Country", "InActive", "Credit Limit", "Job start date", "Job projected end", "Job end date", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// Mirrors kCustomerListCaptions except that box 0 reads "Vendor".
constexpr const char *kVendorListCaptions[26] = {"Vendor", "Company Name", "Phone", "Total", "Type", "Email", "First Name", "Last Name", "Fax", "Contact", "City", "State", "Country", "InActive", "Credit Limit", "Job start date", "Job projected end", "Job end date", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace tiz::templates::screen
