#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Which combo the terms box of a kind fills.
enum class TermsSource { PaymentTerms, PaymentMethods };

// A control relabelled by a kind: lblLabels(index) takes the caption.
struct LabelCaption
{
    int label;
    const char *caption;
};

// Everything in which the document kinds of one editor differ: data, not
// code. The kind names the settings section, the placement prefix and the
// grid-layout name as well.
struct DocumentKind
{
    const char *kind;            // pbRegim
    const char *windowCaption;
    const char *title;           // lblCaption; nullptr keeps the design caption
    const char *numberLabel;     // lblLabels(1)
    int helpContext;
    const char *headerTable;
    const char *lineTable;
    const char *groupTable;
    std::optional<int> txnType;  // set at every load (Invoice table only)
    // The number generator of a new document; nullopt when it failed.
    std::optional<QString> (*nextNumber)(db::Connection &);
    const char *lastNumColumn;   // LastNum column the save writes; nullptr: none
    TermsSource terms;
    const char *paidView;        // nullptr: the kind has no payments
    bool paidBoxHidden;
    bool shippedTotal;           // "Sold:" from the invoices made from it
    const char *paidNoun;        // "This <noun> was already paid"
    const char *numberNoun;      // "You must enter a <noun> Number"
    QList<const char *> hiddenControls;  // objectNames hidden before the template
    QList<LabelCaption> relabels;
    std::optional<std::uint32_t> background;  // 0x00BBGGRR; nullopt: design colour
    // The customer flag whose notes the kind copies into Comments.
    const char *notesFlag;       // nullptr: never
    bool storesPlacement;
};

// The sales editor's kinds: "Invoice", "SaleReceipt", "Estimate", "Order".
const QList<DocumentKind> &salesDocumentKinds();
// nullptr for a kind the sales editor does not edit.
const DocumentKind *findSalesDocumentKind(const QString &kind);

}  // namespace tiz::documents
