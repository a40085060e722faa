/*
 * Holds the fixed table of create-new commands, built once on the first call and returned by
 * reference after that. The first eleven entries have buttons and are listed in button order from
 * top to bottom. The last four have no button, caption or tooltip and exist only as menu entries,
 * each using its own menu entry as its right.
 */
#include "shell/createnew/createnewcommand.h"

namespace tiz::shell {

namespace {

    // Short aliases for the two refresh rules, so that each table entry fits on a few lines.
    constexpr auto Row = CreateNewCommand::Refresh::WhenRowIs;
    constexpr auto Saved = CreateNewCommand::Refresh::WhenTabIsAndSaved;

} // namespace

const QList<CreateNewCommand> &createNewCommands()
{
    // A function-local static, built on first use with thread-safe initialisation, so the returned
    // reference stays valid for the whole program. Point of Sale and the Work Order button have no
    // menu entry, so their right is the button itself. The Work Order button and the menu-only
    // work order entry share editor "InvoiceO", regim "WorkOrder" and tab 22, but only the button
    // sets manufacture. The Shipping, Sales Order, Estimate and Sales Receipt entries all open
    // "Invoice" with a different regim.
    static const QList<CreateNewCommand> table = {
        { "cmdNewVendor", "&Vendor", "New Vendor", true, "mnuNewVendor", "cmdNewVendor", "CustDet",
            "Vendor", false, "The vendor editor", 2, Row },
        { "cmdnewReceive", "&Receiving ", "New Receiver", true, "mnuNewReceiver", "cmdnewReceive",
            "Receiver", "Receiver", false, "The item receipt editor", 4, Row },
        { "cmdNewCustomer", "C&ustomer", "New Customer", true, "mnuNewCustomer", "cmdNewCustomer",
            "CustDet", "Customer", false, "The customer editor", 6, Row },
        { "cmdnewInvoice", "&Shipping", "New Invoice", true, "mnuNewInvoice", "cmdnewInvoice",
            "Invoice", "Invoice", false, "The invoice editor", 8, Saved },
        { "cmdSaleReceipt", "&Point of Sale", "Point of Sale - Cash Register", true, nullptr,
            "cmdSaleReceipt", "frmPOS", "", false, "The point of sale", 8, Row },
        { "cmdNewProduct", "Ite&m", "New Product", true, "mnuNewProduct", "cmdNewProduct",
            "ProduDet", "Product", false, "The item editor", 10, Row },
        { "cmdNewPayment", "Customer Pay&ment", "New Payment", false, "mnuNewPayment",
            "cmdNewPayment", "Payment", "Payment", false, "The customer payment editor", 9, Saved },
        { "cmdNewPorder", "&Purchase Order", "New Porder", false, "mnuNewPOrder", "cmdNewPorder",
            "POrder", "POrder", false, "The purchase order editor", 3, Saved },
        { "cmdNewManufacture", "&Work Order", "New Manufacture", false, nullptr,
            "cmdNewManufacture", "InvoiceO", "WorkOrder", true, "The work order editor", 22,
            Saved },
        { "cmdNewOrder", "Sales &Order", "New Sale Order", false, "mnuNewOrder", "cmdNewOrder",
            "Invoice", "Order", false, "The sales order editor", 7, Saved },
        { "cmdNewPay", "Pa&yment  to Vendor", "New Payment to Vendor", false, "mnuNewPay",
            "cmdNewPay", "Payment", "PaymentVen", false, "The vendor payment editor", 5, Saved },
        { nullptr, nullptr, nullptr, false, "mnuNewEstimate", "mnuNewEstimate", "Invoice",
            "Estimate", false, "The estimate editor", 25, Saved },
        { nullptr, nullptr, nullptr, false, "mnuNewSalesReceipt", "mnuNewSalesReceipt", "Invoice",
            "SaleReceipt", false, "The sales receipt editor", 21, Saved },
        { nullptr, nullptr, nullptr, false, "mnuNewWorkOrder", "mnuNewWorkOrder", "InvoiceO",
            "WorkOrder", false, "The work order editor", 22, Saved },
        { nullptr, nullptr, nullptr, false, "mnuNewTransfer", "mnuNewTransfer", "InvoiceO",
            "Transfer", false, "The transfer editor", 23, Saved },
    };
    return table;
}

} // namespace tiz::shell
