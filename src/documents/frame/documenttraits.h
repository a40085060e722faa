#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tiz::documents {

class DocumentEditor;
class KindHeader;
class LineRewrite;
class LinesAsRead;
class PartyHeader;
struct DocumentKind;
struct LineColumns;
struct OutputDescriptor;
struct PrepaymentSource;
namespace totals {
struct TotalsHeaderInput;
}

// What a kind built outside the frame does in place of, or besides, the
// frame's own steps; each entry may be nullptr (the frame's step alone).
struct KindStrategies
{
    // Once, when an editor takes the kind: its own commands and wiring.
    void (*adopt)(DocumentEditor &editor);
    // A new document's row, after the frame's defaults.
    void (*newDocument)(DocumentEditor &editor);
    // Every line and total computed again, in place of the sales totals.
    void (*recalc)(DocumentEditor &editor);
    // A number the save refuses although no document has it.
    bool (*numberReserved)(const QString &number);
    // The lines as the save will store them, before any question.
    void (*prepareLines)(DocumentEditor &editor, LineRewrite &lines);
    // Written in the save's transaction after the lines and the moved
    // payments; false fails the save (the connection holds the reason).
    bool (*writeWithSave)(DocumentEditor &editor, const LineRewrite &lines, std::int64_t documentKey);
    // The whole text of the refusal of a number already taken; nullptr: the
    // frame's text with the kind's noun.
    const char *numberTakenText;
    // The line column whose value a typed item is added with; nullptr: the price.
    const char *addedItemLineColumn;
    // The payments of a linked order offered to the document; nullptr: none.
    const PrepaymentSource *prepayments;
    // A read-back after the save that fails is tried once more.
    bool reloadRetried = false;
    // The header inputs of the sales totals, as the boxes show them, made
    // the kind's own; nullptr: as they are.
    void (*totalsInput)(const DocumentEditor &editor, totals::TotalsHeaderInput &input) = nullptr;
    // Checks of the kind's own header boxes after the number's; false: the
    // save was refused (the message shown, the focus put).
    bool (*headerComplete)(DocumentEditor &editor) = nullptr;
    // The kind's questions, after the typed items' and before anything is
    // written; false fails the save (the connection holds the reason).
    bool (*askBeforeWrite)(DocumentEditor &editor, const LineRewrite &lines) = nullptr;
    // Writes of the kind's own sent in the lines' exchange (the document's
    // key given), and the check of their outcome, which may write more;
    // false fails the save (the connection holds the reason).
    std::vector<db::BatchStep> (*writesWithLines)(DocumentEditor &editor, const LineRewrite &lines,
                                                  std::int64_t documentKey) = nullptr;
    bool (*writtenWithLines)(DocumentEditor &editor, std::vector<db::BatchStep> &ran,
                             std::int64_t documentKey) = nullptr;
    // Items whose rows the kind writes beside its lines, held with the
    // lines' items in one key-ordered lock ahead of those writes.
    std::vector<std::int64_t> (*heldItems)(const DocumentEditor &editor) = nullptr;
    // The queries the kind's questions (askBeforeWrite) run for the lines
    // the save stores, read from a server together with the check of the
    // number.
    std::vector<db::BatchStep> (*readsBeforeAsk)(const DocumentEditor &editor, const LineRewrite &lines) = nullptr;
    // The order the document is made from when it takes none of the
    // order's payments (a transfer's sales order; a work order's OrdKey
    // names its produced row): its save holds the order all the same.
    // nullptr: only the order of `prepayments`.
    const PrepaymentSource *(*madeFrom)(const DocumentEditor &editor) = nullptr;
    // The kind's writes after the lines and the moved payments, added to
    // `writes`: they travel with the lock on the last number used, ahead of
    // it. False fails the save (the connection holds the reason).
    // `asRead`: the stored lines as the editor read them, which the save
    // replaces.
    bool (*writesWithNumber)(DocumentEditor &editor, const LineRewrite &lines, const LinesAsRead &asRead,
                             std::vector<db::BatchStep> &writes) = nullptr;
    // Load steps of the kind's own: with the kind's lists (their reads are
    // sent ahead at the next load), and once the lines are open. A failed
    // read throws std::runtime_error with the reason.
    void (*readLists)(DocumentEditor &editor) = nullptr;
    // The queries readLists runs, sent ahead with the frame's lists.
    std::vector<db::BatchStep> (*listReads)(const DocumentEditor &editor) = nullptr;
    void (*linesOpened)(DocumentEditor &editor) = nullptr;
    // The kind's queries that depend on the header read (the customer it
    // names), sent ahead with the document's template, party and lines.
    std::vector<db::BatchStep> (*dependentReads)(const DocumentEditor &editor) = nullptr;
    // The user changed the loaded document (any box, list, date or line):
    // what the kind's totals owe to any change is shown at once, before
    // the save stores it.
    void (*edited)(DocumentEditor &editor) = nullptr;
};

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
    // (work orders, transfers): no terms, shipping or tax item boxes.
    bool movesStock = false;
    // The defaults below are the purchase order's.
    bool vendorCopiesAddress = true;            // the vendor's bill-to block and discount
    const char *vendorTermsColumn = "TermPkey"; // nullptr: the vendor's terms are not copied
    bool vendorDropsOrderLink = false;          // another vendor unlinks the purchase order
    bool printNeedsParty = true;                // Print does nothing without a party
    const char *fixedLayoutNoun = "purchase-order"; // "The fixed <noun> layout is not available yet."
    const char *termsKeyColumn = "TermPkey";    // the header column the terms combo sets
    bool termsStoresText = true;                // the terms' text goes into Terms as well
    bool secondTax = true;                      // the section keeps the second tax's rate and switches
    const KindStrategies *strategies = nullptr; // nullptr: the frame's own steps
    // Print, Preview, E-mail and the other output commands; nullptr: the
    // frame's buttons say the commands are not available yet.
    const OutputDescriptor *output = nullptr;
    // The kind's own header beside the frame's boxes, made once per editor
    // when it first takes the kind (a child of the editor); nullptr: none.
    KindHeader *(*kindHeader)(DocumentEditor &editor) = nullptr;
    // Made with the kind's own header: its party header in place of the
    // frame's; nullptr: the frame's.
    std::unique_ptr<PartyHeader> (*partyHeader)(DocumentEditor &editor) = nullptr;
};

// The traits of a kind; those of a "kind" without traits (none yet chosen):
// every switch off, every step the frame's own.
const DocumentTraits &traitsOf(const DocumentKind &kind);
const DocumentTraits &noKindTraits();

}  // namespace tiz::documents
