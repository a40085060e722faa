/*
 * Describes the item receipt to the shared document editor frame as tables that receiverKind()
 * gathers into one DocumentKind. kBoxes and kChecks bind the frame's header boxes and check boxes
 * to receipt columns. kNames renames or hides frame controls, and kCaptions, kHidden and kTemplate
 * set labels, hidden widgets and screen-template targets. traits() adds the line columns the save
 * writes, the query that loads the lines, the strategy hooks and the output commands. The names in
 * these tables are chained: frame box 32 is bound to "DateReceived", its control txtFields(32) is
 * renamed txtFields(23), and template target 6 shows lblLabels(25), txtFields(23) and
 * cmdCalendar23.
 */
#include "documents/purchasing/receiving/receiverkind.h"

#include "core/numbering/numbering.h"
#include "db/views/locationname.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/documenttraits.h"
#include "documents/purchasing/receiving/receiveroutput.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/prepaymentmove.h"
#include "documents/frame/screen/screentemplatemap.h"
#include "documents/purchasing/receiving/receivingstrategies.h"

namespace tiz::documents {

namespace receiverkind_detail {

    // The frame's header boxes (by the frame's index) and the receipt's columns.
    const QList<BoundControl> kBoxes = {
        { 0, "ReceiverKey" }, { 1, "ReceiverNomer" }, { 2, "Salesperson" }, { 3, "Date" },
        { 4, "Terms" },       { 5, nullptr },         { 6, nullptr },       { 7, nullptr },
        { 8, "ShipTo4" },     { 9, "Notes" },         { 10, "Vendor" },     { 11, "DiscountProc" },
        { 12, "Discount" },   { 13, "SubTotal" },     { 14, "Shipping" },   { 15, "TaxRate" },
        { 16, "Tax" },        { 17, "Total" },        { 18, "BalanceDue" }, { 19, "Comments" },
        { 20, "POrdKey" },    { 21, "Statement" },    { 22, "POrdNomer" },  { 23, nullptr },
        { 24, nullptr },      { 25, nullptr },        { 26, nullptr },      { 27, nullptr },
        { 28, nullptr },      { 29, nullptr },        { 30, nullptr },      { 31, nullptr },
        { 32, "DateReceived" }, { 33, nullptr },      { 34, "VendorInv" },
    };

    // Check boxes by the frame's index; nullptr leaves an index unbound. Entries 2 and 7 are the
    // ones whose columns kTemplate ties to its Serialized and ItemLocation effects.
    const QList<BoundControl> kChecks = {
        { 0, "CalcTax" }, { 1, "TaxShipping" }, { 2, "Serialized" }, { 3, nullptr },
        { 4, nullptr },   { 5, nullptr },       { 6, nullptr },      { 7, "ItemLocation" },
    };

    // The receipt's own control names for the frame's controls; nullptr
    // hides a control the receipt does not have.
    const QList<ControlName> kNames = {
        { "txtFields(5)", nullptr },          { "txtFields(6)", nullptr },
        { "txtFields(7)", nullptr },          { "txtFields(20)", "txtFields(6)" },
        { "txtFields(22)", "txtFields(7)" },  { "txtFields(23)", nullptr },
        { "txtFields(24)", nullptr },         { "txtFields(25)", nullptr },
        { "txtFields(26)", nullptr },         { "txtFields(27)", nullptr },
        { "txtFields(28)", nullptr },         { "txtFields(29)", nullptr },
        { "txtFields(30)", nullptr },         { "txtFields(31)", nullptr },
        { "txtFields(32)", "txtFields(23)" }, { "txtFields(33)", nullptr },
        { "txtFields(34)", "txtFields(5)" },  { "txtReceived", nullptr },
        { "chkFields(3)", nullptr },          { "chkFields(4)", nullptr },
        { "chkFields(5)", nullptr },          { "chkFields(6)", nullptr },
        { "chkFields(7)", "chkFields(3)" },   { "txtCustomNomer", "txtVendorNomer" },
        { "cmdCustomer", "cmdVendor" },       { "Command1", "cmdCalendar3" },
        { "Command2", "cmdCalendar23" },      { "Command3", nullptr },
        { "cmdShipped", nullptr },            { "cmbComments", nullptr },
        { "cmdEditComments", nullptr },       { "cmbTaxCustomer", nullptr },
        { "cmbShipVia", nullptr },            { "cmbTax(1)", nullptr },
        { "cmbTax(2)", nullptr },             { "chkCalcPrice", nullptr },
        { "cmdPaste", nullptr },              { "lblLabels(60)", "lblLabels(0)" },
        { "lblLabels(5)", nullptr },          { "lblLabels(87)", "lblLabels(5)" },
        { "lblLabels(7)", nullptr },          { "lblLabels(70)", "lblLabels(7)" },
        { "lblLabels(18)", "lblLabels(119)" }, { "lblLabels(19)", "lblLabels(18)" },
        { "lblLabels(25)", "lblLabels(26)" }, { "lblLabels(57)", "lblLabels(25)" },
        { "lblLabels(10)", nullptr },         { "lblLabels(23)", nullptr },
        { "lblLabels(24)", nullptr },         { "lblLabels(27)", nullptr },
        { "lblLabels(44)", nullptr },         { "lblLabels(51)", nullptr },
        { "lblLabels(52)", nullptr },         { "lblLabels(54)", nullptr },
        { "lblLabels(55)", nullptr },         { "lblLabels(56)", nullptr },
        { "lblLabels(80)", nullptr },
    };

    // The design captions, by the frame's label index.
    const QList<LabelCaption> kCaptions = {
        { 60, "Vendor" },      { 2, "Salesperson" },   { 3, "Date:" },         { 4, "Payment Terms" },
        { 87, "Vendor Bill" }, { 6, "Receiving List" }, { 70, "Location" },    { 9, "Reference" },
        { 11, "Discount %" },  { 12, "Discount:" },     { 13, "Sub Total:" },  { 14, "Shipping:" },
        { 15, "Tax Rate %:" }, { 16, "Tax:" },          { 17, "Total:" },      { 18, "Balance Due:" },
        { 20, "Comments" },    { 21, "Group" },         { 22, "Notes" },       { 57, "Date Received:" },
        { 25, "POrder #" },    { 30, "Item" },          { 31, "Description" }, { 32, "Tax" },
        { 33, "Quantity" },    { 34, "Cost" },          { 35, "Amount" },      { 36, "Serial" },
        { 8, "Ordered:" },     { 19, "Already Received:" }, { 40, "Order Price:" },
    };

    // Hidden in the form and shown by nothing (the receipt's names): the
    // print options, the paid amount and its button, the key boxes.
    const QList<const char *> kHidden = { "optTemplate", "optSimple",    "cmdPreview",   "cmdPaid",
                                          "txtPaid",     "lblLabels(6)", "txtFields(0)", "txtFields(6)",
                                          "txtFields(10)", "txtFields(8)", "lblLabels(8)", "lblLabels(18)",
                                          "lblLabels(40)" };

    using C = CaptionTarget;
    using E = TemplateEffect;
    // Screen-template targets by template index; indexes 10–14, 23, 37 and 39–41 have no target,
    // so the receipt shows nothing for them. Widget targets name the receipt's controls after
    // kNames' renaming (frame txtFields(22), "POrdNomer", becomes txtFields(7) beside
    // lblLabels(26)), and column targets name grid columns. Serial and WarehouseName also carry an
    // effect that ties them to the Serialized and ItemLocation checks.
    const QList<ScreenTemplateTarget> kTemplate = {
        { 0, C::Widget, "lblCaption", nullptr, { "lblCaption" } },
        { 1, C::Widget, "lblLabels(0)", nullptr, { "lblLabels(0)", "txtVendorNomer", "cmdVendor" } },
        { 2, C::Widget, "lblLabels(4)", nullptr, { "lblLabels(4)", "cmbPaymentTerms" } },
        { 3, C::Widget, "lblLabels(5)", nullptr, { "lblLabels(5)", "txtFields(5)" } },
        { 4, C::Widget, "lblLabels(1)", nullptr, { "lblLabels(1)" } },
        { 5, C::Widget, "lblLabels(3)", nullptr, { "lblLabels(3)", "txtFields(3)", "cmdCalendar3" } },
        { 6, C::Widget, "lblLabels(25)", nullptr, { "lblLabels(25)", "txtFields(23)", "cmdCalendar23" } },
        { 7, C::Widget, "lblLabels(26)", nullptr, { "lblLabels(26)", "txtFields(7)" } },
        { 8, C::Widget, "lblLabels(9)", nullptr, { "lblLabels(9)", "txtFields(9)" } },
        { 9, C::Widget, "lblLabels(2)", nullptr, { "lblLabels(2)", "txtFields(2)" } },
        { 15, C::Widget, "lblLabels(20)", nullptr, { "lblLabels(20)", "txtFields(19)" } },
        { 16, C::Widget, "lblLabels(21)", nullptr, { "lblLabels(21)", "cmbGroup" } },
        { 17, C::Widget, "lblLabels(7)", nullptr, { "lblLabels(7)", "cmbWarehouse" } },
        { 18, C::Widget, "lblLabels(22)", nullptr, { "lblLabels(22)", "txtFields(21)" } },
        { 19, C::Widget, "cmdPaid", nullptr, {} },
        { 20, C::Widget, "lblLabels(13)", nullptr, { "lblLabels(13)", "txtFields(13)" } },
        { 21, C::Widget, "lblLabels(14)", nullptr, { "lblLabels(14)", "txtFields(14)" } },
        { 22, C::Widget, "lblLabels(16)", "lblLabels(15)",
          { "lblLabels(16)", "lblLabels(15)", "txtFields(16)", "txtFields(15)", "chkFields(0)", "chkFields(1)" } },
        { 24, C::Widget, "lblLabels(17)", nullptr, { "lblLabels(17)", "txtFields(17)" } },
        { 25, C::Widget, "lblLabels(119)", nullptr, { "lblLabels(119)", "txtFields(18)" } },
        { 26, C::Column, "ProductCode", nullptr, {} },
        { 27, C::Column, "Description", nullptr, {} },
        { 28, C::Column, "Taxable", nullptr, {} },
        { 29, C::Column, "ToDayReceiv", nullptr, {} },
        { 30, C::Column, "ReceivPrice", nullptr, {} },
        { 31, C::Column, "Extention", nullptr, {} },
        { 32, C::Column, "Serial", nullptr, {}, E::Serialized },
        { 33, C::Column, "WarehouseName", nullptr, {}, E::ItemLocation },
        { 34, C::Column, "FullName", nullptr, {} },
        { 35, C::Widget, "lblLabels(12)", "lblLabels(11)",
          { "lblLabels(12)", "lblLabels(11)", "txtFields(12)", "txtFields(11)" } },
        { 36, C::Widget, "chkFields(0)", nullptr, { "chkFields(0)" } },
        { 38, C::Widget, "chkFields(1)", nullptr, { "chkFields(1)" } },
        { 42, C::Column, "Warranty", nullptr, {} },
        { 43, C::Column, "Costs", nullptr, {} },
    };

    // What the save writes of a line; Transfer is never written, so a
    // receipt line keeps the column's 0.
    const LineColumns kLineColumns { "RecDetKey",
                                     { "ProductCode", "Description", "Taxable", "Quantity", "UnitPrice", "Extention",
                                       "ProductKey", "ReceiverNomer", "ToDayReceiv", "ReceivPrice", "Received",
                                       "POrdKey", "POrdDetKey", "Costs", "Serial", "ItemType", "PrintItemsGroup",
                                       "Warehouse", "Customer", "Warranty", "Status" } };

    // Loads one receipt's lines, bound by ReceiverNomer and ordered by RecDetKey. The LEFT JOINs
    // keep lines that have no warehouse or customer, whose WarehouseName and FullName then come
    // back null. The aliases are the column names that kLineColumns, the template and the
    // recalculation look up.
    const char *const kLinesQuery
        = "SELECT ReceiverDetail.RecDetKey AS RecDetKey, ReceiverDetail.ProductKey AS ProductKey,"
          " ReceiverDetail.ReceiverNomer AS ReceiverNomer, ReceiverDetail.ProductCode AS ProductCode,"
          " ReceiverDetail.Description AS Description, ReceiverDetail.Taxable AS Taxable,"
          " ReceiverDetail.ToDayReceiv AS ToDayReceiv, ReceiverDetail.ReceivPrice AS ReceivPrice,"
          " ReceiverDetail.Quantity AS Quantity, ReceiverDetail.Received AS Received,"
          " ReceiverDetail.POrdKey AS POrdKey, ReceiverDetail.POrdDetKey AS POrdDetKey,"
          " ReceiverDetail.UnitPrice AS UnitPrice, ReceiverDetail.Costs AS Costs,"
          " ReceiverDetail.Extention AS Extention, ReceiverDetail.Serial AS Serial,"
          " " TIZ_LOCATION_SHOWN_SQL("Warehouse") " AS WarehouseName, Customer.FullName AS FullName,"
          " ReceiverDetail.ItemType AS ItemType, ReceiverDetail.PrintItemsGroup AS PrintItemsGroup,"
          " ReceiverDetail.Warehouse AS Warehouse, ReceiverDetail.Customer AS Customer,"
          " ReceiverDetail.Warranty AS Warranty"
          " FROM (ReceiverDetail LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey)"
          " LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey"
          " WHERE ReceiverDetail.ReceiverNomer = ? ORDER BY ReceiverDetail.RecDetKey";

    // The purchase-order link that prepayments of the receipt follow, with the field, table and
    // caption names it uses.
    const PrepaymentSource kPrepayments { "POrdKey", "POrdNomer", "PaymentDetailVen", "POrder", "Receive",
                                          "Purchase Order", "Receiving List" };

    // Built once by a lambda, so the hooks that are not set here stay value-initialized from the
    // empty braces.
    const KindStrategies kStrategies = [] {
        KindStrategies s {};
        s.adopt = &ReceivingStrategies::adopt;
        s.newDocument = &ReceivingStrategies::newDocument;
        s.recalc = &ReceivingStrategies::recalc;
        s.numberReserved = &ReceivingStrategies::numberReserved;
        s.prepareLines = &ReceivingStrategies::prepareLines;
        s.numberTakenText = "Sorry, but this Item Receipt Number already exists.";
        s.addedItemLineColumn = "Costs";
        s.prepayments = &kPrepayments;
        s.reloadRetried = true;
        // Adds the item cost writes to the save's transaction; see
        // ReceivingStrategies::writesWithNumber.
        s.writesWithNumber = &ReceivingStrategies::writesWithNumber;
        return s;
    }();

    // Gathers the receipt's traits positionally; the entries must keep DocumentTraits' member
    // order.
    const DocumentTraits &traits()
    {
        // A function-local static is built on its first call, after this file's tables exist.
        // receiverColumnSetups() and receiverOutput() are reached through calls, so the result
        // does not depend on the order in which other files initialize their statics.
        static const DocumentTraits traits {
            "Vendor", false, false, false, true, false, false, true, false, false, false, false, " ", nullptr,
            "Item Receipt Number", nullptr, 19, "YourCost", false, false, -1, &kLineColumns, kLinesQuery,
            &receiverColumnSetups(), "Vendor List", "Pa&yment under the Received", false,
            false, nullptr, true, false, "item-receipt", "TermsKey", false, false, &kStrategies,
            &receiverOutput(),
        };
        return traits;
    }

}  // namespace receiverkind_detail

// The single DocumentKind of the receipt; each call returns the same object.
const DocumentKind &receiverKind()
{
    using namespace receiverkind_detail;
    // Positional like traits(); it points at the tables above, so they must outlive it, which they
    // do as namespace-scope constants. The last pair gives texts for check indexes 2 and 7, the
    // same indexes as kChecks' "Serialized" and "ItemLocation".
    static const DocumentKind kind {
        "Receiver", "Receiving ", "Item Receipt", "Number", 0, "Receiver", "ReceiverDetail", "Receiver",
        std::nullopt, &Module1::NextReceiverNumber, "ReceiverNomer", TermsSource::PaymentTerms, "ReceivPay", true,
        false, "Receiving List", "Item Receipt", kHidden, kCaptions, std::nullopt, "PrintNotesInv", true,
        "ReceiverKey", "ReceiverNomer", "RecDetKey", &kBoxes, &kChecks, &kNames, &kTemplate, &traits(),
        { { 2, "Serial " }, { 7, "Location" } },
    };
    return kind;
}

}  // namespace tiz::documents
