/*
 * Describes the purchase order as a document kind. Constant tables bind the frame's header boxes
 * and checks to POrder columns, map the frame's controls to the order's own names, and give
 * captions, tooltips and screen-template targets. They also list the line columns the save writes
 * and hold the query that loads the lines. traits() gathers the line-level settings, including the
 * column set-ups and the output, into one DocumentTraits. purchaseOrderKind() puts those traits
 * and the tables into one static DocumentKind, which the installer registers. The kind holds
 * pointers to these namespace-scope tables, so the tables must outlive it.
 */
#include "documents/purchasing/order/purchaseorderkind.h"

#include "core/numbering/numbering.h"
#include "db/views/locationname.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/documenttraits.h"
#include "documents/purchasing/order/purchaseorderoutput.h"
#include "documents/purchasing/order/purchaseordercolumns.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/screen/screentemplatemap.h"

namespace tiz::documents {

namespace purchaseorderkind_detail {

    // The frame's header boxes (by the frame's index) and the order's columns.
    const QList<BoundControl> kBoxes = {
        { 0, "POrdKey" },       { 1, "POrdNomer" },     { 2, "Salesperson" },   { 3, "Date" },
        { 4, nullptr },         { 5, "ShipTo1" },       { 6, "ShipTo2" },       { 7, "ShipTo3" },
        { 8, "ShipTo4" },       { 9, "Notes" },         { 10, "Vendor" },       { 11, "DiscountProc" },
        { 12, "Discount" },     { 13, "SubTotal" },     { 14, "Shipping" },     { 15, "TaxRate" },
        { 16, "Tax" },          { 17, "Total" },        { 18, "BalanceDue" },   { 19, "Comments" },
        { 20, "KeyCode" },      { 21, "Statement" },    { 22, nullptr },        { 23, "Tax2" },
        { 24, "TaxRate2" },     { 25, "BillAddress4" }, { 26, "BillAddress3" }, { 27, "BillAddress2" },
        { 28, "BillAddress1" }, { 29, "DateReceived" }, { 30, "BillAddress5" }, { 31, "ShipTo5" },
        { 32, "DateRequired" }, { 33, nullptr },        { 34, "FOB" },
    };

    // "To be emailed" and "To be printed" are bound to nothing.
    const QList<BoundControl> kChecks = {
        { 0, "CalcTax" }, { 1, "TaxShipping" }, { 2, nullptr },        { 3, nullptr },
        { 4, nullptr },   { 5, "CalcTax2" },    { 6, "TaxShipping2" }, { 7, nullptr },
    };

    // The order's own control names for the frame's controls.
    const QList<ControlName> kNames = {
        { "txtFields(18)", "txtFields(19)" }, { "txtFields(19)", "txtFields(20)" },
        { "txtFields(20)", "txtFields(21)" }, { "txtFields(21)", "txtFields(22)" },
        { "txtFields(22)", nullptr },         { "txtFields(25)", "txtFields(27)" },
        { "txtFields(26)", "txtFields(28)" }, { "txtFields(27)", "txtFields(29)" },
        { "txtFields(28)", "txtFields(30)" }, { "txtFields(29)", "txtFields(25)" },
        { "txtFields(30)", "txtFields(31)" }, { "txtFields(31)", "txtFields(32)" },
        { "txtFields(32)", "txtFields(26)" }, { "txtFields(33)", nullptr },
        { "txtFields(34)", "txtFields(4)" },  { "txtFields(4)", nullptr },
        { "txtReceived", "txtFields(18)" },   { "chkFields(5)", "chkFields(2)" },
        { "chkFields(6)", "chkFields(4)" },   { "chkFields(4)", "chkFields(3)" },
        { "chkFields(3)", "chkFields(5)" },   { "chkFields(2)", nullptr },
        { "chkFields(7)", nullptr },          { "txtCustomNomer", "txtVendorNomer" },
        { "cmdCustomer", "cmdVendor" },       { "Command1", "cmdCalendar3" },
        { "Command2", "cmdCalendar26" },      { "Command3", nullptr },
        { "cmdShipped", "cmdReceived" },      { "cmbComments", nullptr },
        { "cmdEditComments", nullptr },       { "cmbTaxCustomer", nullptr },
        { "chkCalcPrice", nullptr },          { "cmdPaste", nullptr },
        { "lblLabels(60)", "lblLabels(0)" },  { "lblLabels(10)", "lblLabels(7)" },
        { "lblLabels(7)", nullptr },          { "lblLabels(57)", "lblLabels(26)" },
        { "lblLabels(40)", "lblLabels(118)" }, { "lblLabels(25)", nullptr },
        { "lblLabels(27)", "lblLabels(25)" }, { "lblLabels(56)", nullptr },
        { "lblLabels(8)", nullptr },          { "lblLabels(80)", nullptr },
        { "lblLabels(51)", nullptr },         { "lblLabels(52)", nullptr },
        { "lblLabels(54)", nullptr },         { "lblLabels(55)", nullptr },
    };

    // The design captions, by the frame's label index.
    const QList<LabelCaption> kCaptions = {
        { 60, "Vendor" },      { 2, "Salesperson:" },   { 3, "Date:" },       { 4, "Payment Terms:" },
        { 5, "Ship to" },      { 6, "InvKey:" },        { 10, "Bill  to" },   { 9, "Reference:" },
        { 11, "Discount %" },  { 12, "Discount" },      { 13, "Sub Total" },  { 14, "Shipping" },
        { 15, "Tax%:" },       { 16, "Tax:" },          { 17, "Total:" },     { 18, "Balance Due:" },
        { 19, "Paid &Amount:" }, { 20, "Comments" },    { 21, "Group " },     { 22, "Notes" },
        { 23, "Tax2:" },       { 24, "Tax2 %:" },       { 27, "Date Received:" }, { 57, "Expected Date" },
        { 36, "Serial:" },     { 44, "Ship Via" },      { 70, "Location" },   { 87, "FOB" },
        { 40, "Received:" },
    };

    // Hidden at load (the order's names; the frame's controls the order has
    // no name for are hidden as they are renamed): the received date, which
    // only holds a value.
    const QList<const char *> kHidden = { "lblLabels(25)", "txtFields(25)" };

    using C = CaptionTarget;
    using E = TemplateEffect;
    // Each entry pairs a screen-template index with what its caption changes. Widget entries name
    // the caption widget, an optional second caption widget, and the controls the entry covers.
    // Column entries name a grid column by field and list no controls, so the field must match an
    // alias in kLinesQuery. Entries 22, 23 and 35 name two caption widgets, one per label of a
    // pair such as Tax and Tax%. Indexes 7 to 9 have no entry. Entries 32 and 33 both target
    // WarehouseName, and only 33 carries the ItemLocation effect.
    const QList<ScreenTemplateTarget> kTemplate = {
        { 0, C::Widget, "lblCaption", nullptr, { "lblCaption" } },
        { 1, C::Widget, "lblLabels(0)", nullptr, { "lblLabels(0)" } },
        { 2, C::Widget, "lblLabels(7)", nullptr,
          { "lblLabels(7)", "txtFields(30)", "txtFields(29)", "txtFields(28)", "txtFields(27)", "txtFields(31)" } },
        { 3, C::Widget, "lblLabels(5)", nullptr,
          { "lblLabels(5)", "txtFields(5)", "txtFields(6)", "txtFields(7)", "txtFields(8)", "txtFields(32)" } },
        { 4, C::Widget, "lblLabels(1)", nullptr, { "lblLabels(1)" } },
        { 5, C::Widget, "lblLabels(3)", nullptr, { "lblLabels(3)", "txtFields(3)", "cmdCalendar3" } },
        { 6, C::Widget, "lblLabels(26)", nullptr, { "lblLabels(26)", "txtFields(26)", "cmdCalendar26" } },
        { 10, C::Widget, "lblLabels(4)", nullptr, { "lblLabels(4)", "cmbPaymentTerms" } },
        { 11, C::Widget, "lblLabels(87)", nullptr, { "lblLabels(87)", "txtFields(4)" } },
        { 12, C::Widget, "lblLabels(44)", nullptr, { "lblLabels(44)", "cmbShipVia" } },
        { 13, C::Widget, "lblLabels(9)", nullptr, { "lblLabels(9)", "txtFields(9)" } },
        { 14, C::Widget, "lblLabels(2)", nullptr, { "lblLabels(2)", "txtFields(2)" } },
        { 15, C::Widget, "lblLabels(20)", nullptr, { "lblLabels(20)", "txtFields(20)" } },
        { 16, C::Widget, "lblLabels(21)", nullptr, { "lblLabels(21)", "cmbGroup" } },
        { 17, C::Widget, "lblLabels(70)", nullptr, { "lblLabels(70)", "cmbWarehouse" } },
        { 18, C::Widget, "lblLabels(22)", nullptr, { "lblLabels(22)", "txtFields(22)" } },
        { 19, C::Widget, "cmdPaid", nullptr, { "cmdPaid", "txtPaid" } },
        { 20, C::Widget, "lblLabels(13)", nullptr, { "lblLabels(13)", "txtFields(13)" } },
        { 21, C::Widget, "lblLabels(14)", nullptr, { "lblLabels(14)", "txtFields(14)" } },
        { 22, C::Widget, "lblLabels(16)", "lblLabels(15)",
          { "lblLabels(16)", "lblLabels(15)", "txtFields(16)", "txtFields(15)", "cmbTax(1)" } },
        { 23, C::Widget, "lblLabels(23)", "lblLabels(24)",
          { "lblLabels(23)", "lblLabels(24)", "txtFields(23)", "txtFields(24)", "cmbTax(2)" } },
        { 24, C::Widget, "lblLabels(17)", nullptr, { "lblLabels(17)", "txtFields(17)" } },
        { 25, C::Widget, "lblLabels(18)", nullptr, { "lblLabels(18)", "txtFields(19)" } },
        { 26, C::Column, "ProductCode", nullptr, {} },
        { 27, C::Column, "Description", nullptr, {} },
        { 28, C::Column, "Taxable", nullptr, {} },
        { 29, C::Column, "Quantity", nullptr, {} },
        { 30, C::Column, "UnitPrice", nullptr, {} },
        { 31, C::Column, "Extention", nullptr, {} },
        { 32, C::Column, "WarehouseName", nullptr, {} },
        { 33, C::Column, "WarehouseName", nullptr, {}, E::ItemLocation },
        { 34, C::Column, "FullName", nullptr, {} },
        { 35, C::Widget, "lblLabels(12)", "lblLabels(11)",
          { "lblLabels(12)", "lblLabels(11)", "txtFields(12)", "txtFields(11)" } },
        { 36, C::Widget, "chkFields(0)", nullptr, { "chkFields(0)" } },
        { 37, C::Widget, "chkFields(2)", nullptr, { "chkFields(2)" } },
        { 38, C::Widget, "chkFields(1)", nullptr, { "chkFields(1)" } },
        { 39, C::Widget, "chkFields(4)", nullptr, { "chkFields(4)" } },
    };

    // By the order's names of the controls.
    const QList<ControlToolTip> kToolTips = {
        { "cmdUpdate", "Save order in the database" },
        { "cmdSettingPro", "Customize your order" },
        { "cmdNewItem", "Add row, F2" },
        { "cmdProducts", "Products list,  F4" },
        { "cmdFind", "Find, F7" },
        { "txtFields(1)", "Unique number" },
        { "txtFields(22)", "Its not for print" },
        { "txtFields(21)", "Classification of the Porders" },
        { "txtFields(3)", "Date of document" },
        { "txtFields(26)", "You expect deriving the products" },
    };

    // What the save writes of a line; the order's key only as the line had it.
    const LineColumns kLineColumns { "POrdDetKey",
                                     { "ProductCode", "Description", "Taxable", "Quantity", "UnitPrice", "Extention",
                                       "ProductKey", "POrdNomer", "POrdKey", "Warehouse", "Customer", "ItemType",
                                       "PrintItemsGroup", "Status" } };

    // Loads one order's lines. The single parameter is the order number, matched against
    // POrdNomer, and the lines come back ordered by their detail key. The left joins keep lines
    // that have no location or customer; FullName is then null. The aliases are the names the
    // column set-ups and kLineColumns look up, so renaming one breaks that link without any error.
    // WarehouseName and FullName are display-only and are not among the columns the save writes.
    const char *const kLinesQuery
        = "SELECT POrderDetail.POrdDetKey AS POrdDetKey, POrderDetail.POrdKey AS POrdKey,"
          " POrderDetail.ProductCode AS ProductCode, POrderDetail.Description AS Description,"
          " POrderDetail.Taxable AS Taxable, POrderDetail.Quantity AS Quantity, POrderDetail.UnitPrice AS UnitPrice,"
          " POrderDetail.Extention AS Extention, POrderDetail.ProductKey AS ProductKey,"
          " POrderDetail.POrdNomer AS POrdNomer, " TIZ_LOCATION_SHOWN_SQL("Warehouse") " AS WarehouseName,"
          " Customer.FullName AS FullName,"
          " POrderDetail.ItemType AS ItemType, POrderDetail.PrintItemsGroup AS PrintItemsGroup,"
          " POrderDetail.Warehouse AS Warehouse, POrderDetail.Customer AS Customer"
          " FROM (POrderDetail LEFT JOIN Warehouse ON POrderDetail.Warehouse = Warehouse.PKey)"
          " LEFT JOIN Customer ON POrderDetail.Customer = Customer.CustomerKey"
          " WHERE POrderDetail.POrdNomer = ? ORDER BY POrderDetail.POrdDetKey";

    // Returns the order's line-level traits, built once on first call and shared by every later
    // call.
    const DocumentTraits &traits()
    {
        // An immediately invoked lambda is used because output is set after the positional
        // initializer rather than inside it.
        static const DocumentTraits traits = [] {
            // The fields are positional and their meaning is set by DocumentTraits' member order.
            // They include the messages for a missing order number and vendor name, the "YourCost"
            // name, kLineColumns, the lines query and the column set-ups. Reordering
            // DocumentTraits' members would silently shift these values.
            DocumentTraits own {
                "Vendor", false, false, false, true, true, true, true, false, true, false, false, "Y",
                "You must enter a POrder Nomer", "POrder Number", "You must enter a  Vendor name", 17, "YourCost", true,
                true, 2, &kLineColumns, kLinesQuery, &purchaseOrderColumnSetups(), "&Vendor List",
                "&Payment under the POrder",
            };
            // The output is assigned here, before the copy is returned into the static object, so
            // every caller sees it set.
            own.output = &purchaseOrderOutput();
            return own;
        }();
        return traits;
    }

}  // namespace purchaseorderkind_detail

// Returns the purchase order kind, built once on first call. Building it also builds traits() on
// first use.
const DocumentKind &purchaseOrderKind()
{
    using namespace purchaseorderkind_detail;
    // Positional fields name the POrder header table, the POrderDetail line table and the
    // NextPOrderNumber numbering. They also name the key and number columns (POrdKey, POrdNomer,
    // POrdDetKey), which must match kLinesQuery and kLineColumns. The kind holds pointers to the
    // tables above, and kHidden, kCaptions and kToolTips are passed as lists. Reordering
    // DocumentKind's members would silently shift these values.
    static const DocumentKind kind {
        "POrder", "Purchase Order", "Purchase Order", "PO Number:", 0, "POrder", "POrderDetail", "POrder",
        std::nullopt, &Module1::NextPOrderNumber, "POrdNomer", TermsSource::PaymentTerms, "POrderPay", false, false,
        "POrder", "POrder", kHidden, kCaptions, std::nullopt, "PrintNotesSt", true, "POrdKey", "POrdNomer",
        "POrdDetKey", &kBoxes, &kChecks, &kNames, &kTemplate, &traits(),
        { { 4, "To be emailed" }, { 6, "Tax 2 shipping" } }, kToolTips,
    };
    // Every call returns the same object, so callers such as the installer may keep the reference.
    return kind;
}

}  // namespace tiz::documents
