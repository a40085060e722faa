#pragma once

#include <QString>

namespace tiz::layouts {

// The four document kinds with a fixed layout and what each one reads: one
// row per kind.
struct DocumentLayoutKind
{
    const char *kind;          // "Order", "Invoice", "POrder", "Receiver"
    const char *headerTable;   // the document row
    const char *keyColumn;
    const char *numberColumn;  // the document number of the row
    const char *partyColumn;   // "Customer" or "Vendor"
    bool vendorParty;
    const char *detailSource;  // the detail rows' view or table
    const char *detailNumber;  // its column of the document number
    const char *detailOrder;   // entry order of the lines
    const char *paidView;      // amounts paid, by InvKey
    bool serialFromHeader;     // the header's Serialized picks the serial description

    bool isReceipt() const;
    bool isPurchaseOrder() const;
    bool isSales() const { return !vendorParty; }

    static const DocumentLayoutKind *find(const QString &kind);
};

}  // namespace tiz::layouts
