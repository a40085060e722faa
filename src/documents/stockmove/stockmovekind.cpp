/*
 * Describes the work order and the transfer order as document kinds for the editor frame. Static
 * tables bind the frame's boxes, checks, control names, captions and hidden controls, and a
 * screen-template map built for each kind differs only in what its index 2 captions. One traits
 * record, built once, supplies the line columns, save strategies, output commands and the
 * factories for the kind header and the job-customer party header. The two kind records share all
 * the tables and that traits record, differing in their names and titles, a pair of numbers, the
 * numbering function and the template map. stockMoveKindOfType maps a stored transaction type back
 * to one of them.
 */
#include "documents/stockmove/stockmovekind.h"

#include "core/numbering/numbering.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/documenttraits.h"
#include "documents/stockmove/stockmoveoutput.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/screen/screentemplatemap.h"
#include "documents/stockmove/jobcustomer.h"
#include "documents/stockmove/stockmoveheader.h"
#include "documents/stockmove/stockmovesave.h"

namespace tiz::documents {

namespace stockmovekind_detail {

    // The frame's header boxes (by the frame's index) and the order's
    // columns; the destination's address shows in the boxes 25 to 28.
    const QList<BoundControl> kBoxes = {
        { 0, "InvKey" },     { 1, "InvNomer" },     { 2, "DateShip" },   { 3, "Date" },       { 4, "Terms" },
        { 5, nullptr },      { 6, nullptr },        { 7, nullptr },      { 8, nullptr },      { 9, "Notes" },
        { 10, "Customer" },  { 11, "DiscountProc" }, { 12, "Discount" }, { 13, "SubTotal" },  { 14, "Shipping" },
        { 15, "TaxRate" },   { 16, "Tax" },         { 17, "Total" },     { 18, "BalanceDue" }, { 19, "Comments" },
        { 20, "KeyCode" },   { 21, "Statement" },   { 22, "OrdNomer" },  { 23, "Tax2" },      { 24, "TaxRate2" },
        { 25, "ShipTo1" },   { 26, "ShipTo2" },     { 27, "ShipTo3" },   { 28, "ShipTo4" },   { 29, nullptr },
        { 30, nullptr },     { 31, nullptr },       { 32, "DateRequired" }, { 33, nullptr },  { 34, nullptr },
    };

    // The second tax follows the header's own columns: their boxes are hidden.
    const QList<BoundControl> kChecks = {
        { 0, "CalcTax" }, { 1, "TaxShipping" }, { 2, "Serialized" },   { 3, nullptr },
        { 4, nullptr },   { 5, "CalcTax2" },    { 6, "TaxShipping2" }, { 7, "ItemLocation" },
    };

    // The orders' own names for the frame's controls; nullptr: none (hidden).
    const QList<ControlName> kNames = {
        { "lblCaption", nullptr },         { "lblLabels(32)", nullptr },      { "lblLabels(57)", "lblLabels(32)" },
        { "lblLabels(25)", nullptr },      { "lblLabels(70)", "lblLabels(25)" }, { "lblLabels(56)", nullptr },
        { "lblLabels(44)", nullptr },      { "lblLabels(87)", nullptr },      { "lblLabels(80)", nullptr },
        { "cmdNewItem", "cmdAdd" },        { "cmdProducts", "cmdProduct" },   { "Command3", nullptr },
        { "cmbPaymentTerms", nullptr },    { "cmbShipVia", nullptr },         { "cmbTax(1)", nullptr },
        { "cmbTax(2)", nullptr },          { "cmbTaxCustomer", nullptr },     { "cmbComments", nullptr },
        { "cmdEditComments", nullptr },    { "cmdShipped", nullptr },         { "chkFields(3)", nullptr },
        { "chkFields(7)", "chkFields(3)" }, { "chkFields(4)", nullptr },      { "chkFields(5)", nullptr },
        { "chkFields(6)", nullptr },       { "txtFields(29)", nullptr },      { "txtFields(30)", nullptr },
        { "txtFields(31)", nullptr },      { "txtFields(33)", nullptr },      { "txtFields(34)", nullptr },
        { "txtFields(5)", nullptr },       { "txtFields(6)", nullptr },       { "txtFields(7)", nullptr },
        { "txtFields(8)", nullptr },
    };

    // The design captions, by the frame's label index.
    const QList<LabelCaption> kCaptions = {
        { 1, "Number" },     { 2, "Product Location" }, { 3, "Date" },       { 4, "Payment Terms:" },
        { 5, "Ship to:" },   { 7, "Price" },            { 8, "Total" },      { 9, "Reference" },
        { 10, "Description" }, { 11, "Discount %" },    { 12, "Discount" },  { 13, "Sub Total" },
        { 14, "Shipping" },  { 15, "Tax Rate %:" },     { 16, "Tax:" },      { 17, "Total:" },
        { 18, "Balance Due:" }, { 19, "Paid Amount:" }, { 20, "Comments" },  { 21, "Group" },
        { 22, "Memo" },      { 23, "Tax2:" },           { 24, "Tax2 Rate %:" }, { 70, "Items Location" },
        { 27, "Person" },    { 57, "Date Required" },   { 30, "Item" },      { 31, "Description" },
        { 33, "Quantity" },  { 34, "Cost" },            { 35, "Amount" },    { 36, "Serial" },
        { 40, "Sold:" },     { 51, "Work Order " },     { 52, "Serial " },   { 54, "Quantity" },
        { 55, "Manufactured product" }, { 60, "For Customer:Job" },
    };

    // Hidden at design (the orders' names): the boxes below the header's
    // visible height, the totals the orders do not show, the date required.
    const QList<const char *> kHidden = {
        "lblLabels(5)",  "lblLabels(4)",  "lblLabels(6)",  "lblLabels(11)", "lblLabels(12)", "lblLabels(14)",
        "lblLabels(15)", "lblLabels(16)", "lblLabels(17)", "lblLabels(18)", "lblLabels(19)", "lblLabels(23)",
        "lblLabels(24)", "lblLabels(32)", "txtFields(0)",  "txtFields(2)",  "txtFields(4)",  "txtFields(10)",
        "txtFields(11)", "txtFields(12)", "txtFields(14)", "txtFields(15)", "txtFields(16)", "txtFields(17)",
        "txtFields(18)", "txtFields(22)", "txtFields(23)", "txtFields(24)", "txtFields(32)", "Command2",
        "txtCompanyName", "chkFields(0)", "chkFields(1)", "chkFields(2)", "chkFields(3)", "chkCalcPrice",
        "cmdPaid",       "txtPaid",       "txtReceived",   "lblLabels(40)",
    };

    using C = CaptionTarget;
    using E = TemplateEffect;

    // Every index but 2, which captions the assembly's description on a
    // work order and the salesperson on a transfer.
    QList<ScreenTemplateTarget> templateWith(const ScreenTemplateTarget &second)
    {
        // The list is built fresh on each call, so each kind gets its own copy. Its indices skip
        // 12, 14, 19, 21 to 25 and 35 to 41. Indices from 26 on caption grid columns by column
        // name rather than by widgets.
        QList<ScreenTemplateTarget> map = {
            { 0, C::Widget, "lblLabels(51)", nullptr, { "lblLabels(51)" } },
            { 1, C::Widget, "lblLabels(55)", nullptr, { "lblLabels(55)" } },
            second,
            { 3, C::Widget, "lblLabels(54)", nullptr, { "lblLabels(54)", "txtQuantity" } },
            { 4, C::Widget, "lblLabels(1)", nullptr, { "lblLabels(1)" } },
            { 5, C::Widget, "lblLabels(3)", nullptr, { "lblLabels(3)", "txtFields(3)", "Command1" } },
            { 6, C::Widget, "lblLabels(7)", nullptr, { "lblLabels(7)", "txtPrice" } },
            { 7, C::Widget, "lblLabels(8)", nullptr, { "lblLabels(8)", "txtTotal" } },
            { 8, C::Widget, "lblLabels(52)", nullptr, { "lblLabels(52)", "txtSerial" } },
            { 9, C::Widget, "lblLabels(60)", nullptr, { "lblLabels(60)", "cmbCustomer" } },
            { 10, C::Widget, "lblLabels(2)", nullptr, { "lblLabels(2)", "cmbWarehouseD" } },
            { 11, C::Widget, "lblLabels(32)", nullptr, { "lblLabels(32)", "txtFields(32)", "Command2" } },
            { 13, C::Widget, "lblLabels(9)", nullptr, { "lblLabels(9)", "txtFields(9)" } },
            { 15, C::Widget, "lblLabels(20)", nullptr, { "lblLabels(20)", "txtFields(19)" } },
            { 16, C::Widget, "lblLabels(21)", nullptr, { "lblLabels(21)", "cmbGroup" } },
            { 17, C::Widget, "lblLabels(25)", nullptr, { "lblLabels(25)", "cmbWarehouse" } },
            { 18, C::Widget, "lblLabels(22)", nullptr, { "lblLabels(22)", "txtFields(21)" } },
            { 20, C::Widget, "lblLabels(13)", nullptr, { "lblLabels(13)", "txtFields(13)" } },
            { 26, C::Column, "ProductCode", nullptr, {} },
            { 27, C::Column, "Description", nullptr, {} },
            { 28, C::Column, "Taxable", nullptr, {} },
            { 29, C::Column, "Quantity", nullptr, {} },
            { 30, C::Column, "UnitPrice", nullptr, {} },
            { 31, C::Column, "Extention", nullptr, {} },
            { 32, C::Column, "Serial", nullptr, {}, E::Serialized },
            { 33, C::Column, "Location", nullptr, {}, E::ItemLocation, true },
            { 34, C::Column, "Vendor", nullptr, {}, E::None, true },
            { 42, C::Column, "Warranty", nullptr, {} },
        };
        return map;
    }

    // On a work order, index 2 captions the produced assembly's description with lblLabels(10),
    // beside txtProductName.
    const QList<ScreenTemplateTarget> kWorkOrderTemplate
        = templateWith({ 2, C::Widget, "lblLabels(10)", nullptr, { "lblLabels(10)", "txtProductName" } });
    // On a transfer, index 2 goes to lblLabels(27) and the salesperson combo instead; every other
    // entry matches the work order's map.
    const QList<ScreenTemplateTarget> kTransferTemplate
        = templateWith({ 2, C::Widget, "lblLabels(27)", nullptr, { "lblLabels(27)", "cmbSalesPerson" } });

    // Both kinds use this record, so a change here affects work orders and transfers alike.
    const DocumentTraits &traits()
    {
        // A function-local static initialised by a lambda runs once, on the first call, and C++
        // makes that initialisation thread-safe; later calls return the same record.
        static const DocumentTraits traits = [] {
            // These positional values follow DocumentTraits' declared member order, so inserting a
            // member there shifts every value after it.
            DocumentTraits own {
                "Customer", false, true, true, false, false, false, false, false, false, false, false, " ",
                nullptr, "Invoice Number", nullptr, 20, "YourCost", false, false, -1, &stockMoveLineColumns(),
                nullptr, &stockMoveColumnSetups(), "&Customer List", "Pa&yment under the Invoice", true,
            };
            // The members assigned after the braced list are set by name, so they keep their
            // values whatever the order of the positional fields.
            own.strategies = &stockMoveStrategies();
            // Each call makes a new header for the editor passed in and returns it as a raw
            // pointer, unlike the party factory below.
            own.kindHeader = [](DocumentEditor &editor) -> KindHeader * { return new StockMoveHeader(editor); };
            // Each editor gets its own JobCustomer, owned by whoever holds the returned
            // unique_ptr.
            own.partyHeader = [](DocumentEditor &editor) -> std::unique_ptr<PartyHeader> {
                return std::make_unique<JobCustomer>(editor);
            };
            // The output descriptor is a function-local static too, so both kinds point at one
            // record.
            own.output = &stockMoveOutput();
            // Print and "Paid &Amount" show the stored order only.
            own.paidFollowsChanges = true;
            return own;
        }();
        return traits;
    }

}  // namespace stockmovekind_detail

const DocumentKind &workOrderKind()
{
    using namespace stockmovekind_detail;
    // The work order shares kHidden, kCaptions, the box, check and name tables and traits() with
    // the transfer. Its own parts are its names, Module1::NextWorkOrderNumber and
    // kWorkOrderTemplate.
    static const DocumentKind kind {
        "WorkOrder", "Work Order", nullptr, "Work Order", 1100, "Invoice", "InvoiceDetail", "Invoice", 2,
        &Module1::NextWorkOrderNumber, "WorkOrder", TermsSource::PaymentTerms, nullptr, true, false, "Invoice",
        "Work Order", kHidden, kCaptions, std::nullopt, nullptr, false, "InvKey", "InvNomer", "InvDetKey",
        &kBoxes, &kChecks, &kNames, &kWorkOrderTemplate, &traits(),
        { { 2, "Serial" }, { 7, "Location" } },
    };
    return kind;
}

const DocumentKind &transferKind()
{
    using namespace stockmovekind_detail;
    // The transfer differs from the work order only in its names and titles, two numbers,
    // Module1::NextTransferNumber and kTransferTemplate. The trailing pairs are the same for both
    // kinds.
    static const DocumentKind kind {
        "Transfer", "Transfer Order", nullptr, "Transfer Order", 1024, "Invoice", "InvoiceDetail", "Invoice", 3,
        &Module1::NextTransferNumber, "Transfer", TermsSource::PaymentTerms, nullptr, true, false, "Invoice",
        "Transfer Order", kHidden, kCaptions, std::nullopt, nullptr, false, "InvKey", "InvNomer", "InvDetKey",
        &kBoxes, &kChecks, &kNames, &kTransferTemplate, &traits(),
        { { 2, "Serial" }, { 7, "Location" } },
    };
    return kind;
}

// The result is the address of the same static that the kind functions return, so it can be
// compared by pointer with workOrderKind() or transferKind(). A type of 1 or 4, for example, gives
// nullptr.
const DocumentKind *stockMoveKindOfType(int txnType)
{
    if (txnType == 2)
        return &workOrderKind();
    if (txnType == 3)
        return &transferKind();
    return nullptr;
}

}  // namespace tiz::documents
