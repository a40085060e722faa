/*
 * Holds the fixed table of viewer modes that PaymentInv looks up by name. Four payment modes share
 * one query shape and one column layout. A macro builds that query from a header table, a detail
 * table and the detail's Payment word. Two more modes list the invoices or receipts under an
 * order. The table is built on first use and never changed, so the pointers findPaymentInvMode
 * returns stay valid.
 */
#include "documents/payments/paymentinvmode.h"

namespace tiz::documents {

namespace paymentinvmode_detail {

    // These index into the payment query's columns: 1 number, 2 date paid, 3 the detail's
    // PaidAmount, 4 the header's PaidAmount. Columns 0, 5 and 6 stay hidden.
    const QList<PaymentInvColumn> kPaymentColumns = {
        { 1, "Payment Num.", 1200, nullptr },
        { 2, "Date Paid", 1200, nullptr },
        { 3, "Applied Amount", 1440, "#0.00" },
        { 4, "Paid Amount", 1500, "0.00" },
    };

    // Shows columns 1 to 3 of the Sold and Received queries and leaves their key in column 0
    // hidden; only the heading for the number differs.
    QList<PaymentInvColumn> documentColumns(const char *numberHeading)
    {
        return { { 1, numberHeading, 1200, nullptr }, { 2, "Date", 1200, nullptr }, { 3, "Total", 1440, "#0.00" } };
    }

// Adjacent literals join at compile time, so each mode's query is one constant string. It lists
// detail rows with Status below 2 or null, ordered by the header's payment key.
#define TIZ_PAYMENT_INV_QUERY(HEADER, DETAIL, WORD)                                                                 \
    "SELECT " HEADER ".PaymentKey, " DETAIL ".PaymentNomer, " HEADER ".DatePaid, " DETAIL ".PaidAmount, " HEADER \
    ".PaidAmount AS Paid, " HEADER ".PaymentKind, " DETAIL ".PayDetKey FROM " DETAIL " LEFT JOIN " HEADER " ON " \
    DETAIL ".PaymentNomer = " HEADER ".PaymentNomer WHERE " DETAIL ".Payment = '" WORD "' AND " DETAIL            \
    ".InvKey = ? AND (" DETAIL ".Status < 2 OR " DETAIL ".Status IS NULL) ORDER BY " HEADER ".PaymentKey"

    constexpr std::uint32_t kDesignGreen = 0x008000;

}  // namespace paymentinvmode_detail

const QList<PaymentInvMode> &paymentInvModes()
{
    using namespace paymentinvmode_detail;
    // PaymentVenOrd opens new payments in its own regim but edits them in PaymentVen. Sold and
    // Received have no regim, so their commands stay hidden.
    static const QList<PaymentInvMode> modes = {
        { "Payment", TIZ_PAYMENT_INV_QUERY("Payment", "PaymentDetail", "Invoice"),
          "Payment of the Invoice Number:", kDesignGreen, kPaymentColumns, "Paid Total:", "Payment", "Payment" },
        { "PaymentOrd", TIZ_PAYMENT_INV_QUERY("Payment", "PaymentDetail", "Order"),
          "Payment of the Invoice Number:", kDesignGreen, kPaymentColumns, "Paid Total:", "PaymentOrd",
          "PaymentOrd" },
        { "PaymentVen", TIZ_PAYMENT_INV_QUERY("PaymentVen", "PaymentDetailVen", "Receive"),
          "Payment of the Receiving List Number:", kDesignGreen, kPaymentColumns, "Paid Total:", "PaymentVen",
          "PaymentVen" },
        { "PaymentVenOrd", TIZ_PAYMENT_INV_QUERY("PaymentVen", "PaymentDetailVen", "POrder"),
          "Payment of the Purchase Order Number:", kDesignGreen, kPaymentColumns, "Paid Total:", "PaymentVenOrd",
          "PaymentVen" },
        { "Sold",
          "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Total FROM Invoice WHERE Invoice.OrdKey = ? "
          "AND (Invoice.Status < 2 OR Invoice.Status IS NULL)",
          "Sold under the Order Number:", 0x80C0FF, documentColumns("Invoice Num."), "Sold Total", nullptr,
          nullptr },
        { "Received",
          "SELECT Receiver.ReceiverKey, Receiver.ReceiverNomer, Receiver.Date, Receiver.Total FROM Receiver "
          "WHERE Receiver.POrdKey = ? AND (Receiver.Status < 2 OR Receiver.Status IS NULL)",
          "Received under the POrder Number:", 0xC0C000, documentColumns("Receive Num."), "Received Total", nullptr,
          nullptr },
    };
    return modes;
}

#undef TIZ_PAYMENT_INV_QUERY

const PaymentInvMode *findPaymentInvMode(const QString &mode)
{
    // Matching is case-insensitive and the first match wins; an unknown mode gives nullptr.
    for (const PaymentInvMode &entry : paymentInvModes())
        if (mode.compare(QLatin1String(entry.mode), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

}  // namespace tiz::documents
