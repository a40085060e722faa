#pragma once

#include <QString>

namespace tiz::masterdata {

// What differs between the customer and the vendor side of the party editor
// and the summary: the table, its key and own-name columns, the type list and
// the window's look.
struct PartyMode
{
    const char *regim;        // pbRegim: "Customer" or "Vendor"
    const char *table;        // "Customer" / "Vendor"
    const char *keyColumn;    // "CustomerKey" / "VendorKey"
    const char *nameColumn;   // "CustomNomer" / "VendorNomer"
    const char *typeEditor;   // the lookup editor of the type list
    const char *windowCaption;
    unsigned backColour;      // 0x00BBGGRR; 0 keeps the style's colour
    int helpContext;

    QString regimText() const { return QString::fromLatin1(regim); }
    QString tableName() const { return QString::fromLatin1(table); }
    QString key() const { return QString::fromLatin1(keyColumn); }
    QString name() const { return QString::fromLatin1(nameColumn); }
};

// The mode of "Customer" or "Vendor" (letter case ignored); nullptr otherwise.
const PartyMode *findPartyMode(const QString &regim);

}  // namespace tiz::masterdata
