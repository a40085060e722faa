/*
 * Holds the wizard's fixed report list as constant tables. Each report row names its view, title
 * and list data and points at a table of field rows, which entry turns into a ReportEntry with
 * typed fields. Reports are looked up by exact name, and names and listData walk the same array,
 * so their positions line up. Some reports share a field table: Reorder and Overstock read the
 * same columns from the same view, and the vendor report reuses the customer fields with a few
 * captions and one column changed.
 */
#include "reports/wizard/reportcatalogue.h"

#include <array>
#include <span>

namespace tiz::reports {

namespace reportcatalogue_detail {

// One field as written in the tables: its caption, its view column, a type code read by typeOf,
// and a width carried into ReportField::widthUnits.
struct FieldRow
{
    const char *caption;
    const char *column;
    const char *type;
    int width;
};

// Maps the tables' type codes to field types, with "str2" as centred text and "num2" as money. Any
// other code gives None, which the condition builder turns into no condition.
ReportFieldType typeOf(const char *type)
{
    // Compared as exact text, so the match is case-sensitive: "Str" would give None.
    const QString name = QString::fromLatin1(type);
    if (name == "str")
        return ReportFieldType::Text;
    if (name == "str2")
        return ReportFieldType::CentredText;
    if (name == "num")
        return ReportFieldType::Number;
    if (name == "num2")
        return ReportFieldType::Money;
    if (name == "date")
        return ReportFieldType::Date;
    return ReportFieldType::None;
}

// The inventory fields in offer order; a field's position plus one is its index in
// ReportEntry::fields, after the leading "Nothing".
constexpr FieldRow inventoryFields[] = {
    {"Product Name", "FullName", "str", 30},       {"Department", "KeyCode", "str2", 30},
    {"Bar Code", "ProductCode", "str", 30},        {"Product Description", "InvDescription", "str", 50},
    {"On Hand", "OnHand", "num", 10},              {"Cost", "YourCost", "num2", 10},
    {"Cost Value", "CostValue", "num2", 11},       {"Sales Price", "SalesPrice", "num2", 10},
    {"Sales Value", "SalesValue", "num2", 11},     {"Edited by User", "UserName", "str", 10},
    {"Date Last Edit", "DateEdit", "date", 10},
};

// The same first four fields as inventory but narrower, followed by per-location quantities such
// as OnHandL.
constexpr FieldRow locationFields[] = {
    {"Product Name", "FullName", "str", 20},        {"Department", "KeyCode", "str2", 20},
    {"Bar Code", "ProductCode", "str", 20},         {"Product Description", "InvDescription", "str", 30},
    {"On Hand", "OnHandL", "num", 10},              {"Received", "SumToDayReceiv", "num", 10},
    {"Shipped", "SumQuantity", "num", 10},          {"Cost", "YourCost", "num2", 10},
    {"Min Quantity", "MinQuantity", "num", 11},     {"Sales Price", "SalesPrice", "num2", 10},
    {"Max Quantity", "MaxQuantity", "num", 11},     {"Edited by User", "UserName", "str", 20},
    {"Date Last Edit", "DateEdit", "date", 20},
};

// The receipt number is read from the view's own column on both engines.
constexpr FieldRow receivingFields[] = {
    {"Item", "ProductCode", "str", 20},                {"Item Description", "Description", "str", 30},
    {"Received Quantity", "ToDayReceiv", "num", 10},   {"Vendor Price", "ReceivPrice", "num2", 10},
    {"Cost", "Costs", "num2", 10},                     {"Amount", "Extention", "num2", 10},
    {"Tax", "Taxable", "str", 3},                      {"Serial", "Serial", "str2", 10},
    {"Warranty", "Warranty", "date", 10},              {"Item Receipt No", "ReceiverNomer", "str2", 10},
    {"Date Receipt", "Date", "date", 10},              {"Date Re.", "DateReceived", "date", 10},
    {"POrder No", "POrdNomer", "str", 10},             {"Sales Person", "Salesperson", "str2", 15},
    {"Payment Terms", "PaymentTerm", "str2", 15},      {"Vendor Bill", "VendorInv", "str2", 10},
    {"Vendor Name", "VendorName", "str2", 20},         {"Vendor Company Name", "CompanyName", "str2", 20},
    {"Product Department", "Department", "str2", 15}, {"Receiving Group", "ReceivGroup", "str2", 20},
    {"For Customer:Job", "CustomerName", "str2", 20}, {"Location", "Location", "str2", 20},
    {"Status", "StatusName", "str2", 10},
};

// The shipping fields, listed under the report titled "Sales Report" with source SalesReport.
constexpr FieldRow shippingFields[] = {
    {"Location", "Location", "str2", 20},             {"Item Type", "IType", "str2", 20},
    {"Item", "ProductCode", "str", 20},               {"Item Description", "Description", "str", 20},
    {"Quantity", "Quantity", "num", 10},              {"UnitPrice", "UnitPrice", "num2", 10},
    {"Amount", "Extention", "num2", 11},              {"Tax.", "Taxable", "str", 4},
    {"Invoice No", "InvNomer", "str2", 15},           {"Date", "Date", "date", 10},
    {"Customer", "CustomerName", "str", 15},          {"Customer Company Name", "CompanyName", "str", 20},
    {"Serial #", "Serial", "str2", 20},               {"Warranty", "Warranty", "date", 10},
    {"Vendor Name", "VendorName", "str2", 20},        {"Product Department", "Department", "str2", 20},
    {"Sales Person", "Saleperson", "str2", 15},       {"Payment Terms", "PaymentTerms", "str2", 15},
    {"Status", "StatusName", "str2", 10},             {"Date Re.", "DateRequired", "date", 10},
};

// Shared by the Reorder and Overstock reports, which differ only in name and list data (9 and 10).
constexpr FieldRow reorderFields[] = {
    {"Item", "ItemName", "str2", 20},                 {"Department", "Department", "str2", 20},
    {"Bar Code", "ProductCode", "str", 20},           {"Invoice Description", "InvDescription", "str", 30},
    {"POrder Description", "PODescription", "str", 30}, {"Pref. Vendor", "PrefVendor", "str", 20},
    {"Cost", "YourCost", "num2", 10},                 {"Reorder", "Reorder", "num", 10},
    {"Overstock", "Overstock", "num", 10},            {"On Hand", "OnHand", "num", 10},
    {"On Ordered", "OnOrdered", "num", 10},           {"Min Qty", "MinQuantity", "num", 10},
    {"Max Qty", "MaxQuantity", "num", 10},            {"Target Qty", "TargetQuantity", "num", 10},
    {"Tax", "Tax", "str", 4},                         {"Reord.Amount", "ReorderAmount", "num2", 12},
    {"Over.Amount", "OverstockAmount", "num2", 12},   {"Sales Price", "SalesPrice", "num2", 10},
    {"Vendor Price", "ListPrice", "num2", 10},
};

// Item receipt fields; the Tax column here is money, unlike the receiving and reorder tables,
// where a Tax column is text.
constexpr FieldRow itemReceiptFields[] = {
    {"Receipt Group", "ReceiptGroup", "str2", 15},    {"Receipt #", "ReceiverNomer", "str2", 15},
    {"Vendor", "VendorName", "str2", 20},             {"Vendor Company Name", "CompanyName", "str", 20},
    {"Date", "Date", "date", 10},                     {"Date Re.", "DateReceived", "date", 12},
    {"Discount", "Discount", "num2", 10},             {"Tax", "Tax", "num2", 10},
    {"Shipping", "Shipping", "num2", 10},             {"Sub Total", "SubTotal", "num2", 11},
    {"Total", "Total", "num2", 11},                   {"Salesperson", "Salesperson", "str2", 10},
    {"Vendor Bill", "VendorInv", "str", 15},          {"Vendor Group", "VendGroup", "str", 10},
    {"Edited by User", "UserName", "str", 15},        {"Date Last Edit", "DateEdit", "date", 20},
    {"Status", "StatusName", "str2", 10},
};

// Invoice fields; KeyCode here is the invoice group, while in the inventory and customer tables
// the same column carries Department and Group.
constexpr FieldRow invoiceFields[] = {
    {"Invoice Group", "KeyCode", "str2", 20},         {"Invoice #", "InvNomer", "str2", 15},
    {"Customer", "CustomerName", "str2", 10},         {"Cust.Company Name", "CompanyName", "str", 20},
    {"Cust.Group", "CustGroup", "str2", 10},          {"Date", "Date", "date", 10},
    {"Sales Order #", "OrdNomer", "str2", 10},        {"Discount", "Discount", "num2", 10},
    {"Tax Rate%", "TaxRate", "num", 10},              {"Tax Amount", "Tax", "num2", 10},
    {"Shipping", "Shipping", "num2", 10},             {"Sub Total", "SubTotal", "num2", 11},
    {"Total", "Total", "num2", 11},                   {"Date Re.", "DateRequired", "date", 10},
    {"Salesperson", "Salesperson", "str2", 10},       {"Tax2 Rate%", "TaxRate2", "num", 10},
    {"Tax2 Amount", "Tax2", "num2", 10},              {"Edited by User", "UserName", "str", 20},
    {"Date Last Edit", "DateEdit", "date", 20},       {"Status", "StatusName", "str2", 10},
};

// Shared by the customer and vendor reports. useVendorCaptions edits the vendor copy by index, so
// inserting or reordering any of the first eleven rows here shifts what it changes.
constexpr FieldRow customerFields[] = {
    {"Group", "KeyCode", "str2", 15},                 {"Customer", "FullName", "str2", 20},
    {"Company Name", "CompanyName", "str", 30},       {"Phone", "Phone1", "str2", 15},
    {"Sum Invoices", "Sum_Total", "num2", 12},        {"Billing Address 1", "BillingAddress1", "str", 20},
    {"Billing Address 2", "BillingAddress2", "str", 20}, {"Billing Address 3", "BillingAddress3", "str", 20},
    {"Billing Address 4", "BillingAddress4", "str", 20}, {"E-mail", "Email", "str", 20},
    {"Type", "CustomerType", "str", 10},              {"Payment Term", "PaymentTerm", "str2", 30},
    {"Edited by User", "UserName", "str", 20},        {"Date Last Edit", "DateEdit", "date", 20},
    {"Web", "Web", "str", 20},
};

// Transfer fields: the source and destination locations come as LocationS and LocationD, and the
// transfer number is read from InvNomer.
constexpr FieldRow transferFields[] = {
    {"From Location", "LocationS", "str2", 20},       {"To Location", "LocationD", "str2", 20},
    {"Item", "ProductCode", "str", 20},               {"Item Description", "Description", "str", 20},
    {"Quantity", "Quantity", "num", 10},              {"UnitPrice", "UnitPrice", "num2", 10},
    {"Amount", "Extention", "num2", 11},              {"Tax.", "Taxable", "str", 4},
    {"Transfer No", "InvNomer", "str2", 15},          {"Date", "Date", "date", 10},
    {"Date Re.", "DateRequired", "date", 10},         {"Serial #", "Serial", "str2", 15},
    {"Product Department", "Department", "str2", 15}, {"Transfer Group", "TransferGroup", "str2", 15},
    {"Person", "Salesperson", "str2", 15},            {"Status", "StatusName", "str2", 10},
};

// One report of the list: its name, list data value, printed title, source view, a spareField
// number passed through unchanged, and its field table.
struct ReportRow
{
    const char *name;
    int listData;
    const char *title;
    const char *source;
    int spareField;
    // A view on a static table; entry copies the rows into QStrings, so edits to a returned entry
    // never touch the tables.
    std::span<const FieldRow> fields;
};

const std::array<ReportRow, 11> &reportRows()
{
    // Built once on the first call. The spans refer to the constexpr tables above, which live for
    // the whole program, so the rows never dangle.
    static const std::array<ReportRow, 11> rows = {{
        {"Inventory Report", 1, "Inventory Report", "InvReport", 5, inventoryFields},
        {"Inventory Location Report", 2, "Inventory Location Report", "", 5, locationFields},
        {"Receiving Report", 3, "Receiving Report", "ReceivReport2", 5, receivingFields},
        {"Shipping Report", 4, "Sales Report", "SalesReport", 5, shippingFields},
        {"Reorder Report", 9, "Reorder Report", "ReorderReport", 7, reorderFields},
        {"Overstock Report", 10, "Reorder Report", "ReorderReport", 7, reorderFields},
        {"Item Receipt Report", 11, "Item Receipt Report", "ReceivListReport1", 7, itemReceiptFields},
        {"Invoice Report", 12, "Invoice Report", "InvPay3", 8, invoiceFields},
        {"Customers Report", 16, "Customer Report", "CustomerBalance", 5, customerFields},
        {"Vendors Report", 17, "Vendor Report", "VendorBalance", 5, customerFields},
        {"Transfer Report", 20, "Transfer Report", "TransferReport", 5, transferFields},
    }};
    return rows;
}

// The vendor list reads the customer columns under its own captions; only
// the type column is named differently in the two balance views.
void useVendorCaptions(ReportEntry &entry)
{
    // The indices count the leading "Nothing": fields[2] is the second table row, "Customer"
    // becoming "Vendor"; fields[5] is "Sum Invoices"; fields[11] is the CustomerType column, read
    // as Type.
    entry.fields[2].caption = QStringLiteral("Vendor");
    entry.fields[5].caption = QStringLiteral("Sum Receiving");
    entry.fields[11].column = QStringLiteral("Type");
}

}  // namespace reportcatalogue_detail

QStringList ReportCatalogue::names()
{
    QStringList result;
    for (const auto &row : reportcatalogue_detail::reportRows())
        result << QString::fromLatin1(row.name);
    return result;
}

QList<int> ReportCatalogue::listData()
{
    // Same order as names, so the list data at position i belongs to the name at position i.
    QList<int> result;
    for (const auto &row : reportcatalogue_detail::reportRows())
        result << row.listData;
    return result;
}

std::optional<ReportEntry> ReportCatalogue::entry(const QString &name)
{
    for (const auto &row : reportcatalogue_detail::reportRows()) {
        // Exact, case-sensitive match on the report name; an unknown name falls through to
        // nullopt.
        if (name != QLatin1String(row.name))
            continue;
        ReportEntry entry;
        entry.name = name;
        entry.listData = row.listData;
        entry.title = QString::fromLatin1(row.title);
        entry.source = QString::fromLatin1(row.source);
        entry.spareField = row.spareField;
        // "Nothing" sits at index 0 with no column, type None and width 0, so a row can choose no
        // field; catalogue field i ends up at index i + 1.
        entry.fields << ReportField{QStringLiteral("Nothing"), QString(), ReportFieldType::None, 0};
        for (const auto &field : row.fields)
            entry.fields << ReportField{QString::fromLatin1(field.caption), QString::fromLatin1(field.column),
                                        reportcatalogue_detail::typeOf(field.type), field.width};
        // The vendor report is told apart by its list data 17, as its field table is the customer
        // one.
        if (row.listData == 17)
            reportcatalogue_detail::useVendorCaptions(entry);
        return entry;
    }
    return std::nullopt;
}

}  // namespace tiz::reports
