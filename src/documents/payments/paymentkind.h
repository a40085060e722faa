#pragma once

#include <QList>
#include <QString>

namespace tiz::documents {

// A kind of document a payment applies to: where it is stored and the word
// its application rows carry in their Payment column.
struct PaymentDocument
{
    const char *word;          // 'Invoice', 'Order', 'Receive', 'POrder'
    const char *pickerRegim;   // the document picker's mode
    const char *table;         // Invoice, SOrder, Receiver, POrder
    const char *keyColumn;
    const char *numberColumn;
    const char *partyColumn;   // the customer or vendor of the document
    const char *partyTable;    // Customer / Vendor
    const char *partyKey;      // CustomerKey / VendorKey
};

// Which applications a document's open balance subtracts.
enum class CountedApplications {
    OpenOnly,    // status 0 or empty
    BelowClosed  // status below 2 or empty
};

// How one editor command (or the viewer's prefill) reads the balance of a
// document: its kind, the applications counted and whether only counted
// documents (invoices of type 0 with a status below 2) are found.
struct PaymentDocumentRead
{
    const PaymentDocument *document;
    CountedApplications counted;
    bool countedInvoicesOnly;
};

// What differs between customer payments and payments to vendors: tables,
// number column, party and captions.
struct PaymentSide
{
    bool vendor;
    const char *headerTable;     // Payment / PaymentVen
    const char *detailTable;     // PaymentDetail / PaymentDetailVen
    const char *lastNumColumn;   // PaymentNomer / PayVenNomer
    const char *partyRegim;      // the party picker's mode
    const char *partyTable;      // Customer / Vendor
    const char *partyKey;        // CustomerKey / VendorKey
    const char *partyNumber;     // CustomNomer / VendorNomer: what the party box shows after a pick
    PaymentDocumentRead documentCommand;  // "&Invoice" / "Receiver"
    PaymentDocumentRead orderCommand;     // "&Orders"
    const char *windowCaption;
    const char *partyLabel;      // lblLabels(0)
    const char *partyButtonTip;
    const char *partyBoxTip;     // nullptr: none
    const char *documentButton;  // cmdProduct's caption
    const char *documentButtonTip;
    const char *gridLabel;       // Label1
    const char *depositLabel;    // lblLabels(19)
    const char *partyMissing;    // the save's message for a blank party
};

// One mode of the payment editor: its side and the document the
// applied-payments viewer hands over for a new payment.
struct PaymentKind
{
    const char *kind;  // pbRegim
    const PaymentSide *side;
    PaymentDocumentRead prefill;
};

const QList<PaymentKind> &paymentKinds();
// nullptr for a mode the payment editor does not know.
const PaymentKind *findPaymentKind(const QString &kind);

}  // namespace tiz::documents
