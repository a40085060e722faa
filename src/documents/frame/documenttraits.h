#pragma once

namespace tiz::documents {

class DocumentEditor;
struct DocumentKind;
struct LineColumns;

// The line grid's three column set-ups of a kind: at load, after a screen
// template's records, and SetupGridColumns.
struct ColumnSetups
{
    void (*atLoad)(DocumentEditor &editor);
    void (*afterTemplate)(DocumentEditor &editor);
    void (*setup)(DocumentEditor &editor);
};

// How a kind's party, load, totals and save behave where the editors of
// one frame differ; a row of data per editor, read by the frame's code.
struct DocumentTraits
{
    const char *partyColumn;        // "Customer", "Vendor"
    bool presetPartyLocks;          // a party preset by the opener cannot be changed
    bool recalcStoredAtLoad;        // a stored document's totals are computed at load
    bool newLocationOne;            // a new document starts at location 1 (else none)
    bool newTaxDefaults;            // a new document takes the tax values of its section
    bool newShipToFromCompany;      // a new document ships to the company's address
    bool receivedBox;               // the received box sums the receipts under the document
    bool printOptions;              // "Template"/"Simple" shown, kept in the section
    bool salesCombos;               // the comments combo and the customer tax-code combo
    bool taxItemCombos;             // tax items chosen beside the taxes
    bool paidFollowsChanges;        // "Paid &Amount" is disabled while there are unsaved changes
    bool lineLocationsLockCombo;    // lines with own locations disable the location combo
    const char *newLineTaxable;     // the tax flag of a new document's first line
    const char *numberMissing;      // nullptr: "You must enter a <noun> Number"
    const char *numberTakenTitle;   // title of the taken-number message
    const char *partyMissing;       // nullptr: a document may have no party
    int numericBoxesLast;           // boxes 1..this must hold numbers where their column is one
    const char *addedItemPrice;     // the Product column a typed item takes the line's price as
    bool storesEmptyLine;           // a document without lines is stored with one empty line
    bool receiptsFollowLines;       // receipt lines that name a line follow it to its row
    int discountDecimals;           // decimals of a computed discount; -1: the amount decimals
    const LineColumns *lineColumns; // nullptr: the sales line columns
    // The line query, with the document number as its one bound value;
    // nullptr: the sales line query over the kind's line table.
    const char *linesQuery;
    const ColumnSetups *columnSetups; // nullptr: the sales set-ups
    const char *partyMenu;            // the "&Edit" entry of the party button
    const char *paymentMenu;          // the "&Edit" entry of the payments
    // Goods leave a source location for a destination or an assembly
    // (work orders, transfers): the header of the StockMoveHeader.
    bool movesStock = false;
};

// The traits of a kind: its own, or the sales editor's.
const DocumentTraits &traitsOf(const DocumentKind &kind);
const DocumentTraits &salesTraits();

}  // namespace tiz::documents
