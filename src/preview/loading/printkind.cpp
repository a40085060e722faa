/*
 * A fixed table of the kinds printable by template, one row each, searched by exact name. Several
 * kinds share a header table: Invoice, Invoicem, SaleReceipt, WorkOrder and Transfer all read
 * Invoice and InvoiceDetail, and Invoicem differs only in reading no amounts paid.
 */
#include "preview/loading/printkind.h"

namespace tiz::preview {

namespace {

// Columns a kind lacks are empty strings, not null pointers, because readers test the first
// character (for example *kind.detailTable != '\0'). Every field must therefore stay a valid
// string, and "Label" has them all empty.
constexpr PrintKind kinds[] = {
    {"Order", LayoutClass::Document, "SOrder", "InvKey", "InvNomer", "OrderDetail", "OrderSale"},
    {"Estimate", LayoutClass::Document, "Estimate", "InvKey", "InvNomer", "EstimateDetail", ""},
    {"Invoice", LayoutClass::Document, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvPay"},
    {"Invoicem", LayoutClass::Document, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", ""},
    {"SaleReceipt", LayoutClass::Document, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvPay"},
    {"WorkOrder", LayoutClass::Document, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvPay"},
    {"Transfer", LayoutClass::Document, "Invoice", "InvKey", "InvNomer", "InvoiceDetail", "InvPay"},
    {"POrder", LayoutClass::Document, "POrder", "POrdKey", "POrdNomer", "POrderDetail", "POrderPay"},
    {"Receiver", LayoutClass::Document, "Receiver", "ReceiverKey", "ReceiverNomer", "ReceiverDetail",
     "ReceivPay"},
    {"Payment", LayoutClass::Payment, "Payment", "PaymentKey", "PaymentNomer", "PaymentDetail", ""},
    {"PaymentVen", LayoutClass::Payment, "PaymentVen", "PaymentKey", "PaymentNomer",
     "PaymentDetailVen", ""},
    {"Customer", LayoutClass::Statement, "CustomerBalance", "CustomerKey", "", "", ""},
    {"Vendor", LayoutClass::Statement, "VendorBalance", "CustomerKey", "", "", ""},
    {"Product", LayoutClass::Label, "Product", "ProductKey", "", "", ""},
    {"CustomerLabel", LayoutClass::Label, "Customer", "CustomerKey", "", "", ""},
    {"VendorLabel", LayoutClass::Label, "Vendor", "VendorKey", "", "", ""},
    {"Label", LayoutClass::LabelSheet, "", "", "", "", ""},
};

}  // namespace

const PrintKind *PrintKind::find(const QString &kind)
{
    // The match is case sensitive and the first row found wins, so "invoice" finds nothing and the
    // caller reports the kind as not available.
    for (const PrintKind &row : kinds)
        if (kind == QLatin1String(row.kind))
            return &row;
    return nullptr;
}

}  // namespace tiz::preview
