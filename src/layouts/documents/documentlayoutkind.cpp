/*
 * Keeps the four fixed-layout kinds in one constant table and finds a kind by its exact,
 * case-sensitive name; find hands back a pointer into that static table, or nullptr when no row
 * matches.
 */
#include "layouts/documents/documentlayoutkind.h"

#include <array>

namespace tiz::layouts {

namespace {

// Order and Invoice read the same key and number columns; POrder alone leaves serialFromHeader
// false.
const std::array<DocumentLayoutKind, 4> kDocumentLayoutKinds = {{
    {"Order", "SOrder", "InvKey", "InvNomer", "Customer", false, "OrderDetailq", "InvNomer", "InvDetKey",
     "OrderSale", true},
    {"Invoice", "Invoice", "InvKey", "InvNomer", "Customer", false, "InvoiceDetailq", "InvNomer",
     "InvDetKey", "InvPay", true},
    {"POrder", "POrder", "POrdKey", "POrdNomer", "Vendor", true, "POrderDetail", "POrdNomer", "POrdDetKey",
     "POrderPay", false},
    {"Receiver", "Receiver", "ReceiverKey", "ReceiverNomer", "Vendor", true, "ReceiverDetailq",
     "ReceiverNomer", "RecDetKey", "ReceivPay", true},
}};

}  // namespace

bool DocumentLayoutKind::isReceipt() const
{
    return QLatin1String(kind) == QLatin1String("Receiver");
}

bool DocumentLayoutKind::isPurchaseOrder() const
{
    return QLatin1String(kind) == QLatin1String("POrder");
}

const DocumentLayoutKind *DocumentLayoutKind::find(const QString &kind)
{
    for (const DocumentLayoutKind &each : kDocumentLayoutKinds)
        if (kind == QLatin1String(each.kind))
            return &each;
    return nullptr;
}

}  // namespace tiz::layouts
