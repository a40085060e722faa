/*
 * Defines the fixed descriptions of the four document types a payment can be applied to. It also
 * defines the customer and vendor payment sides that use them, and the four payment kinds that
 * each pick a side and a main document read. findPaymentKind resolves a kind name against the
 * static list, whose entries outlive every pointer it returns.
 */
#include "documents/payments/paymentkind.h"

namespace tiz::documents {

namespace paymentkind_detail {

    const PaymentDocument kInvoice { "Invoice", "Invoice", "Invoice", "InvKey", "InvNomer", "Customer",
                                     "Customer", "CustomerKey" };
    const PaymentDocument kOrder { "Order", "Order", "SOrder", "InvKey", "InvNomer", "Customer", "Customer",
                                   "CustomerKey" };
    const PaymentDocument kReceipt { "Receive", "Receiver", "Receiver", "ReceiverKey", "ReceiverNomer", "Vendor",
                                     "Vendor", "VendorKey" };
    const PaymentDocument kPurchaseOrder { "POrder", "POrder", "POrder", "POrdKey", "POrdNomer", "Vendor", "Vendor",
                                           "VendorKey" };

    // Open counts only the applications ViewSql::open accepts, and Counted those ViewSql::counted
    // accepts, as PaymentDocumentBalance applies them.
    constexpr auto Open = CountedApplications::OpenOnly;
    constexpr auto Counted = CountedApplications::BelowClosed;

    // The customer side reads invoices with the Open rule and orders with the Counted rule; the
    // vendor side below uses Counted for both of its documents.
    const PaymentSide kCustomer {
        false, "Payment", "PaymentDetail", "PaymentNomer", "Customer", "Customer", "CustomerKey", "CustomNomer",
        { &kInvoice, Open, false }, { &kOrder, Counted, false }, "Payment", "Customer", "Customers list", nullptr,
        "&Invoice", "Invoices list of this customer", "Apply to invoices and orders :", "Deposit:",
        "You must enter a  Customer name",
    };
    const PaymentSide kVendor {
        true, "PaymentVen", "PaymentDetailVen", "PayVenNomer", "Vendor", "Vendor", "VendorKey", "VendorNomer",
        { &kReceipt, Counted, false }, { &kPurchaseOrder, Counted, false }, "Payment to Vendor", "Vendor",
        "Vendors list", "Vendor ID", "Receiver", "Receivers list of this vendor",
        "Apply to receivers and purchase orders :", "Credit:", "You must enter a  Vendor name",
    };

}  // namespace paymentkind_detail

const QList<PaymentKind> &paymentKinds()
{
    using namespace paymentkind_detail;
    // Only the Payment kind sets the last flag. In PaymentDocumentBalance that flag adds the
    // TxnType 0 and counted-status filter to the invoice lookup.
    static const QList<PaymentKind> kinds = {
        { "Payment", &kCustomer, { &kInvoice, Counted, true } },
        { "PaymentOrd", &kCustomer, { &kOrder, Counted, false } },
        { "PaymentVen", &kVendor, { &kReceipt, Counted, false } },
        { "PaymentVenOrd", &kVendor, { &kPurchaseOrder, Counted, false } },
    };
    return kinds;
}

const PaymentKind *findPaymentKind(const QString &kind)
{
    // Matching is case-insensitive and the first match wins; an unknown kind gives nullptr.
    for (const PaymentKind &entry : paymentKinds())
        if (kind.compare(QLatin1String(entry.kind), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

}  // namespace tiz::documents
