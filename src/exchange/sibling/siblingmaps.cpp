/*
 * Builds the column maps that say how each table of the sibling edition's file is copied into this
 * database, and the list of company columns copied before them. Small helpers return column lists,
 * such as copied names, a single rule or the joining of several parts, so each table's map reads
 * as a row of rules in destination order. buildMaps puts the tables in the order the copies run:
 * parties and products first, then each header before its lines, and payments before their
 * applications. This order lets every Translated column find keys that were copied earlier in the
 * run. siblingTableMaps builds the list on its first call and returns the same vector after that.
 */
#include "exchange/sibling/siblingmaps.h"

#include "db/views/locationname.h"

namespace tiz::sibling {

namespace siblingmaps_detail {

using Columns = std::vector<ColumnMap>;

// Each name becomes a Copied column, in the order given; an empty list gives no columns.
Columns copied(std::initializer_list<const char *> names)
{
    Columns columns;
    for (const char *name : names)
        columns.push_back({ name, ColumnRule::Copied });
    return columns;
}

// Parts are appended in the order listed, so that order is the destination column order: joined({
// copied({"A","B"}), one(x) }) gives A, B, x.
Columns joined(std::initializer_list<Columns> parts)
{
    Columns all;
    for (const Columns &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Wraps one column so it can stand among the parts passed to joined().
Columns one(ColumnMap column)
{
    return { column };
}

// The sibling edition keeps no locations: every document and line it gives
// stands at the company's own location, where the stock per location
// counts what it received and sold.
ColumnMap companyLocation()
{
    // A Constant column takes only its number, so the source and the lookup stay empty.
    return { "Warehouse", ColumnRule::Constant, nullptr, KeyLookup::None, tiz::LocationName::kCompanyLocation };
}

// Vendors and customers share this layout; only the number column and the source key differ.
// FullName is SameAs the number column, so it must follow that column and always repeats the
// generated value.
Columns partyColumns(const char *number, const char *key)
{
    return joined({
        one({ number, ColumnRule::GeneratedNumber, number }),
        one({ "FullName", ColumnRule::SameAs, number }),
        copied({ "CompanyName", "ShortName", "BillingAddress1", "BillingAddress2", "BillingAddress3",
            "BillingAddress4", "ShippAddress1", "ShippAddress2", "ShippAddress3", "ShippAddress4", "Phone1",
            "Phone2", "Email", "PrintNotesInv", "PrintNotesSt", "Comments", "Hold", "Salesperson", "KeyCode" }),
        one({ "UserKey", ColumnRule::SourceKey, key }),
        one({ "DateEdit", ColumnRule::Now }),
    });
}

// ProductName takes the source ProductCode, and FullName then repeats ProductName, so the two must
// keep this order. Every copied product gets ProdType 2.
Columns productColumns()
{
    return joined({
        one({ "ProdType", ColumnRule::Constant, nullptr, KeyLookup::None, 2 }),
        copied({ "ProductCode", "InvDescription", "PODescription" }),
        one({ "ProductName", ColumnRule::FromColumn, "ProductCode" }),
        one({ "FullName", ColumnRule::SameAs, "ProductName" }),
        copied({ "ListPrice", "YourCost", "Weight", "KeyCode", "TaxInv", "TaxPO", "NonStock", "NonDepleting",
            "MaxQuantity", "MinQuantity", "TargetQuantity", "PercentList", "PercentSales", "MethodList",
            "MethodSales", "HoldSales", "Comments" }),
        one({ "UserKey", ColumnRule::SourceKey, "ProductKey" }),
        one({ "DateEdit", ColumnRule::Now }),
    });
}

// The totals and taxes that every document header carries, copied unchanged.
Columns moneyColumns()
{
    return copied({ "TaxRate", "TaxRate2", "DiscountProc", "Discount", "SubTotal", "Shipping", "Tax", "Tax2",
        "Total", "CalcTax", "CalcTax2", "TaxShipping", "TaxShipping2", "PaidAmount", "BalanceDue" });
}

// Sales orders and invoices share this header, with Customer translated through the customers
// copied earlier. Only invoices get the extra columns below, and the closing columns are appended
// after them so both kinds end the same way.
Columns salesHeaderColumns(bool invoice)
{
    Columns columns = joined({
        copied({ "InvNomer" }),
        one({ "Customer", ColumnRule::Translated, "Customer", KeyLookup::Customer }),
        copied({ "ShipTo1", "ShipTo2", "ShipTo3", "ShipTo4", "Date", "Salesperson", "Comments", "KeyCode",
            "Statement" }),
        one({ "TermPkey", ColumnRule::Terms, "Terms" }),
        copied({ "DateRequired" }),
        moneyColumns(),
        copied({ "Notes", "signature", "OrdNomer" }),
        one(companyLocation()),
    });
    if (invoice) {
        // OrderKey reads the source OrdKey as a whole number and looks it up among the sales
        // orders, so the SOrder map must run before Invoice.
        columns.push_back({ "OrdKey", ColumnRule::OrderKey, "OrdKey", KeyLookup::SOrder });
        // A sales receipt or a cancelled invoice stays what it was: its kind
        // and status decide whether it owes anything here.
        for (const char *code : { "Status", "TxnType" })
            columns.push_back({ code, ColumnRule::WholeNumber, code });
    }
    return joined({ columns, copied({ "Serialized" }), one({ "UserKey", ColumnRule::SourceKey, "InvKey" }),
        one({ "DateEdit", ColumnRule::Now }) });
}

// Sales-order lines and invoice lines share this layout; header chooses which header table
// translates InvKey. OrdDetKey goes through the order lines copied in this run, which exist
// because OrderDetail keeps its returned key.
Columns salesLineColumns(KeyLookup header)
{
    return joined({
        one({ "ProductKey", ColumnRule::Translated, "ProductKey", KeyLookup::Product }),
        copied({ "ProductCode", "Quantity", "Description", "UnitPrice", "Extention" }),
        one({ "InvKey", ColumnRule::Translated, "InvKey", header }),
        copied({ "Taxable", "InvNomer", "Serial" }),
        one({ "OrdDetKey", ColumnRule::OrderLineKey, "OrdDetKey" }),
        one(companyLocation()),
    });
}

// Purchase-order headers translate Vendor through the vendors copied earlier; unlike sales headers
// they carry no Serialized column.
Columns purchaseOrderColumns()
{
    return joined({
        copied({ "POrdNomer" }),
        one({ "Vendor", ColumnRule::Translated, "Vendor", KeyLookup::Vendor }),
        copied({ "ShipTo1", "ShipTo2", "ShipTo3", "ShipTo4", "Date", "Salesperson", "Comments", "KeyCode",
            "Statement" }),
        one({ "TermPkey", ColumnRule::Terms, "Terms" }),
        copied({ "DateRequired", "DateReceived" }),
        moneyColumns(),
        copied({ "Notes", "signature", "Payment", "ReceivedOn" }),
        one(companyLocation()),
        one({ "UserKey", ColumnRule::SourceKey, "POrdKey" }),
        one({ "DateEdit", ColumnRule::Now }),
    });
}

// POrdKey is translated through the purchase orders copied just before these lines.
Columns purchaseLineColumns()
{
    return joined({
        one({ "ProductKey", ColumnRule::Translated, "ProductKey", KeyLookup::Product }),
        copied({ "ProductCode", "Quantity", "Description", "UnitPrice", "Extention" }),
        one({ "POrdKey", ColumnRule::Translated, "POrdKey", KeyLookup::POrder }),
        copied({ "Taxable", "POrdNomer", "Received" }),
        one(companyLocation()),
    });
}

// A receipt names both its vendor and the purchase order it receives, and its terms go to TermsKey
// rather than TermPkey.
Columns receiptColumns()
{
    return joined({
        copied({ "ReceiverNomer" }),
        one({ "Vendor", ColumnRule::Translated, "Vendor", KeyLookup::Vendor }),
        copied({ "VendorInv", "POrdNomer" }),
        one({ "POrdKey", ColumnRule::Translated, "POrdKey", KeyLookup::POrder }),
        copied({ "ShipTo4", "Date", "Salesperson", "Comments", "KeyCode", "Statement" }),
        one({ "TermsKey", ColumnRule::Terms, "Terms" }),
        copied({ "DateRequired", "DateReceived" }),
        moneyColumns(),
        copied({ "Notes", "signature", "Payment", "ReceivedOn", "Serialized" }),
        one(companyLocation()),
        one({ "UserKey", ColumnRule::SourceKey, "ReceiverKey" }),
        one({ "DateEdit", ColumnRule::Now }),
    });
}

// Receipt lines translate POrdKey through the purchase orders, not through the receipt header.
Columns receiptLineColumns()
{
    return joined({
        one({ "ProductKey", ColumnRule::Translated, "ProductKey", KeyLookup::Product }),
        copied({ "ProductCode", "Quantity", "Description", "UnitPrice", "ToDayReceiv", "Taxable",
            "ReceiverNomer", "Received" }),
        one({ "POrdKey", ColumnRule::Translated, "POrdKey", KeyLookup::POrder }),
        copied({ "Costs", "ReceivPrice", "Extention", "Serial" }),
        one(companyLocation()),
    });
}

// Customer and vendor payments share one layout. The destination column is called Customer in
// both, and party chooses which lookup translates it.
Columns paymentColumns(KeyLookup party)
{
    return joined({
        copied({ "PaymentNomer" }),
        one({ "Customer", ColumnRule::Translated, "Customer", party }),
        copied({ "DatePaid", "Date", "Deposit", "Comments", "KeyCode", "cc" }),
        one({ "PaymentMethod", ColumnRule::PaymentMethod, "PaymentKind" }),
        copied({ "CreditCard", "Total", "PaidAmount" }),
        one({ "UserKey", ColumnRule::SourceKey, "PaymentKey" }),
        one({ "DateEdit", ColumnRule::Now }),
    });
}

// InvKey is resolved by the document kind in the Payment column, using the applicationKinds of the
// map that holds these columns.
Columns applicationColumns()
{
    return joined({
        one({ "InvKey", ColumnRule::ApplicationKey, "InvKey" }),
        copied({ "InvNomer", "Date", "BalanceDue", "PaidAmount", "Notes", "PaymentNomer", "Payment" }),
    });
}

// Every lookup must point to a table earlier in this list: Invoice follows SOrder for OrdKey,
// InvoiceDetail follows Invoice, and each payment detail follows its payments and documents. The
// Customer map alone sets trimNumber.
std::vector<TableMap> buildMaps()
{
    std::vector<TableMap> maps;
    maps.push_back({ "Vendor", "VendorKey", partyColumns("VendorNomer", "VendorKey") });
    maps.push_back({ "Customer", "CustomerKey", partyColumns("CustomNomer", "CustomerKey"), true });
    maps.push_back({ "Product", "ProductKey", productColumns() });
    maps.push_back({ "SOrder", "InvKey", salesHeaderColumns(false) });
    // OrderDetail alone keeps its new InvDetKey, so invoice lines copied later in the run can
    // translate their OrdDetKey.
    maps.push_back({ "OrderDetail", "InvDetKey", salesLineColumns(KeyLookup::SOrder), false, "InvDetKey" });
    maps.push_back({ "Invoice", "InvKey", salesHeaderColumns(true) });
    maps.push_back({ "InvoiceDetail", "InvDetKey", salesLineColumns(KeyLookup::Invoice) });
    maps.push_back({ "POrder", "POrdKey", purchaseOrderColumns() });
    maps.push_back({ "POrderDetail", "POrdDetKey", purchaseLineColumns() });
    maps.push_back({ "Receiver", "ReceiverKey", receiptColumns() });
    maps.push_back({ "ReceiverDetail", "RecDetKey", receiptLineColumns() });
    maps.push_back({ "PaymentVen", "PaymentKey", paymentColumns(KeyLookup::Vendor) });
    // For vendor payment applications, kind "POrder" names a purchase order and kind "Receive"
    // names a receipt.
    maps.push_back({ "PaymentDetailVen", "PayDetKey", applicationColumns(), false, nullptr,
        { { "POrder", KeyLookup::POrder }, { "Receive", KeyLookup::Receiver } } });
    maps.push_back({ "Payment", "PaymentKey", paymentColumns(KeyLookup::Customer) });
    // For customer payment applications, kind "Order" names a sales order and kind "Invoice" names
    // an invoice.
    maps.push_back({ "PaymentDetail", "PayDetKey", applicationColumns(), false, nullptr,
        { { "Order", KeyLookup::SOrder }, { "Invoice", KeyLookup::Invoice } } });
    return maps;
}

} // namespace siblingmaps_detail

const std::vector<TableMap> &siblingTableMaps()
{
    // A function-local static is set up once, even when the first calls run at the same time, as
    // the language guarantees; every later call returns the same vector.
    static const std::vector<TableMap> maps = siblingmaps_detail::buildMaps();
    return maps;
}

const std::vector<const char *> &companyColumns()
{
    // The company row is copied by these names, in this order, outside the table maps.
    static const std::vector<const char *> columns = { "CompanyNomer", "CompanyName", "ShortName", "Type",
        "PaymentTerm", "BillingAddress1", "BillingAddress2", "BillingAddress3", "BillingAddress4",
        "ShippAddress1", "ShippAddress2", "ShippAddress3", "ShippAddress4", "Phone1", "Phone2", "Email",
        "PrintNotesInv", "PrintNotesSt", "Comments", "Salesperson", "TaxRate", "TaxInv", "TaxPO", "BarCode",
        "SMTP", "DefaultEmail", "FileOpen", "DataProvider", "ServerName", "AdminName", "AdminPwd" };
    return columns;
}

} // namespace tiz::sibling
