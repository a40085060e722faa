#pragma once

#include <QString>
#include <QStringList>

namespace tiz::lists {

// Everything that differs between the modes of the master-data list: one
// row per mode ("Customer", "Vendor", "Product", "Warehouse" and the eight
// lookup lists).
struct ListMode
{
    enum class Editor { Party, Item, Lookup };

    const char *regim;
    const char *listName; // its section in Pradmoor.ini; base of the grid layout name
    const char *caption;
    int helpContext;
    // Captions of the main window's mnuInvoice, mnuCustList, mnuViewInv and
    // mnuPrintInv; nullptr leaves an entry as it is.
    const char *menuCaptions[4];
    // Buttons of the bar shown besides cmdNew, cmdEdit, cmdDelete, cmdFind
    // and cmdHelp, separated by blanks.
    const char *buttons;
    const char *selectToolTip; // nullptr keeps "Select  statements, F5"
    const char *customerDataToolTip; // nullptr keeps "Balance"
    // The rows: "SELECT <select> FROM <from>". Every select's first column
    // is the record key, named CustomerKey; its second the record's name.
    const char *select;
    const char *from;
    bool storedSortUsed;
    Editor editor;
    const char *editorForm; // "CustDet", "ProduDet", "frmShipVia" ...
    const char *table; // the base table the rows come from
    const char *keyColumn; // its key
    const char *exportTable; // the table the CSV export writes; nullptr: none

    QString query() const;
    bool shows(const QString &button) const;
    bool isLookup() const
    {
        return editor == Editor::Lookup && regim != QLatin1String("Warehouse");
    }
    // Customers, vendors and items: the modes with printing and exchange.
    bool isMasterData() const { return editor != Editor::Lookup; }
};

// The row of a mode; nullptr for an unknown one.
const ListMode *findListMode(const QString &regim);
QStringList listModeNames();

} // namespace tiz::lists
