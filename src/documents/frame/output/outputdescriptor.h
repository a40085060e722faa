#pragma once

#include <QList>
#include <QString>

namespace tiz::documents {

// The output commands a kind's row gives the editor; the others keep the
// frame's own handlers.
enum OutputCommand : unsigned {
    OutputPrint = 1u << 0,
    OutputPreview = 1u << 1,
    OutputEmail = 1u << 2,
    OutputSaveAsHtml = 1u << 3,
    OutputTemplate = 1u << 4,
    OutputOptions = 1u << 5,
    OutputPageOptions = 1u << 6,
    OutputPaid = 1u << 7,
};

// How a document goes out by e-mail: its page rendered by the editor's
// page renderer and mailed to the party, or the mailer's own page by kind.
enum class MailRoad { DocumentPage, MailDocument };

// What follows the screen options of the chosen template: the sales
// editor refills the template combo, re-applies, recalculates and marks the
// document changed; the work order only re-applies.
enum class OptionsFollowUp { RefillAndMark, ReapplyOnly };

// How the editor takes the print options back: the sales and work-order
// editors follow their "Serial " switch (and count as changed), the
// purchase-order and receiving editors set up their grid columns again.
enum class PageOptionsFollowUp { SerialSwitch, GridColumns };

// How the output commands of one editor family behave: a row of data read
// by OutputCommands.
struct OutputDescriptor
{
    unsigned commands;                 // OutputCommand flags the row takes over
    bool printNeedsParty;              // Print does nothing without a party
    bool printNeedsTemplate;           // "Select Template" while no template is chosen
    bool separatorIsOwnTemplate;       // the separator entry prints with key 0: the document's own template
    bool printNames;                   // Print puts the number into gPrintNames
    bool previewNeedsParty;            // Preview does nothing without a party
    bool previewChosenTemplate;        // under "Template" Preview takes the chosen template, else the own
    QList<const char *> fixedLayouts;  // kinds with a fixed layout; the others preview by template
    MailRoad mail;
    bool designerFile;                 // the designer gets the kind's template file
    const char *designerOrderKind;     // this kind designs under help context 1016, the others 1019
    OptionsFollowUp options;
    PageOptionsFollowUp pageOptions;
    const char *paidMode;              // nullptr: "PaymentOrd" for a sales order, else "Payment"
    bool paidRereads;                  // the paid amount is read again after a saved payment
    bool hasSaveAsHtml;                // false: the editor has no "Save As Html" entry
    const char *partyEmail;            // the party's address by its key, for the mail window
    // With no template chosen "Op&tions" edits a new screen template of the
    // kind; false: it does nothing.
    bool optionsNewWhenNone = false;
    // The File menu's captions of the page options, Preview and Print;
    // nullptr: the frame's. A Print caption also makes the entry print.
    const char *pageOptionsEntry = nullptr;
    const char *printEntry = nullptr;
    const char *previewEntry = nullptr;
};

// The sales kinds' output commands; the families' rows live with their kinds.
const OutputDescriptor &salesOutput();

}  // namespace tiz::documents
