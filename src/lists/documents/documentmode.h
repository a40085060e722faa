#pragma once

#include <QString>
#include <QStringList>

namespace tiz::lists {

// Everything that differs between the eleven kinds of the document list:
// one row per mode. The document picker lists the same kinds from the same
// rows.
struct DocumentMode
{
    const char *regim;
    const char *listName; // its section in Pradmoor.ini and its grid layout name
    const char *caption;
    const char *partyWord; // column caption of the party; "" for none
    int helpContext;
    // The rows: every select yields the key as InvKey and the number as InvNomer.
    const char *select;
    const char *kindCondition; // on TxnType; nullptr: none
    const char *keyColumn; // what the rows are ordered by without a sort
    // Buttons of the bar that this mode hides, separated by blanks.
    const char *hiddenButtons;
    const char *customerDataToolTip; // nullptr keeps "Balance"
    bool newManufacture; // cmdNewManufacture takes cmdNew's place
    bool pointOfSale; // cmdPOS and cmdOptions are shown

    bool hides(const QString &button) const;
    // A grid column's field as the query can order by it.
    QString sortField(const QString &fieldName) const;
    // The entry of the main window's Sorting menu that column n checks;
    // empty for none.
    QString sortMenuEntry(int column) const;
};

// The row of a mode; nullptr for an unknown one.
const DocumentMode *findDocumentMode(const QString &regim);
QStringList documentModeNames();

} // namespace tiz::lists
