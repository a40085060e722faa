#pragma once

#include "platform/db/engine.h"

#include <QString>
#include <cstdint>

namespace tiz::lists {

struct ListMode;

// What differs between the modes of the master-data picker: "Customer",
// "Vendor", "Product" and "ProductW" (the items on one location).
struct PickerMode
{
    const char *regim;
    const char *listName; // its Pradmoor.ini section (sort, shared with the docked list)
    const char *caption;
    int helpContext;
    const char *listRegim; // the docked list's mode: editor, delete checks, printing
    const char *view; // the rows without a location
    bool items;

    const ListMode &listMode() const;
    // The filter criteria's section: the list name followed by "L".
    QString filterSection() const { return QString::fromLatin1(listName) + QLatin1Char('L'); }
    // The rows: the view, or with a location the items with their quantity
    // on it (On_Location), by the stock figures' rule for a location.
    QString select(db::Engine engine, std::int32_t location) const;

    // The field a numbered entry of the sort popup sorts by; empty: none.
    QString sortField(int number) const;
};

// The row of a mode; nullptr for an unknown one.
const PickerMode *findPickerMode(const QString &regim);

} // namespace tiz::lists
