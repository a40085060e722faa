#pragma once

#include "lists/documents/documentmode.h"

#include <QString>

namespace tiz::lists {

// One kind of the document picker. The picker lists the docked list's kind
// (kind condition, key order, sort mapping, deleter, printed list) through
// its own select, section name and caption where the picker differs.
struct DocumentPickerMode
{
    const char *regim;
    const char *dockedRegim; // the DocumentMode row it follows
    const char *listName; // the section it shares with the docked list of its kind
    const char *caption;
    int helpContext;
    const char *select;
    // The party limit: the party column and the status column the counted
    // rule reads; nullptr where the rows carry no status.
    const char *partyColumn;
    const char *statusColumn;
    // The popup's sort entries mnuByNumber .. mnuBySumbuying as grid column
    // indexes; 0 for an entry the mode does not offer.
    int sortColumns[10];

    // The docked list's row with the picker's select, section and caption.
    DocumentMode listMode() const;
    // The "Customer"/"Vendor" word of the mode, empty for none.
    QString partyWord() const;
};

// The row of a mode; nullptr for an unknown one.
const DocumentPickerMode *findDocumentPickerMode(const QString &regim);

} // namespace tiz::lists
