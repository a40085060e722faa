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

// A box or check box of the frame (by the frame's index) and the header
// column it shows; nullptr binds it to nothing.
struct BoundControl
{
    int index;
    const char *column;
};

// A control of the frame that a kind calls by its own name; nullptr: the
// kind has no such control, which stays hidden and nameless.
struct ControlName
{
    const char *frame;
    const char *own;
};

// The tool tip a kind gives a control, by the kind's name of the control.
struct ControlToolTip
{
    const char *control;
    const char *tip;
};

struct ScreenTemplateTarget;
struct DocumentTraits;
struct LineColumns;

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
    // The kind's columns and controls; the defaults are the frame's own
    // (the columns of the Invoice tables, the frame's boxes and map).
    const char *keyColumn = "InvKey";
    const char *numberColumn = "InvNomer";
    const char *lineKeyColumn = "InvDetKey";
    const QList<BoundControl> *boxes = nullptr;     // nullptr: the frame's boxes
    const QList<BoundControl> *checks = nullptr;    // nullptr: the frame's check boxes
    const QList<ControlName> *controlNames = nullptr;
    const QList<ScreenTemplateTarget> *templateMap = nullptr;  // nullptr: the frame's map
    const DocumentTraits *traits = nullptr;         // set by every kind's row
    QList<LabelCaption> checkCaptions = {};         // chkFields(index) by the frame's index
    QList<ControlToolTip> toolTips = {};
    // The line columns the kind's table holds beyond its traits' (read with
    // the lines and written back with them); nullptr: the traits'.
    const LineColumns *lineColumns = nullptr;
};

// The kind's name within a sentence ("invoice", "purchase order", "item
// receipt"): its title, else its window's caption, in lower case.
QString documentNoun(const DocumentKind &kind);

// Any kind the document editor edits: the kinds the families' libraries
// registered ("Invoice", "Estimate", "POrder", "WorkOrder", "Receiver" ...);
// nullptr for another.
const DocumentKind *findDocumentKind(const QString &kind);
// A kind, whose descriptor lives in its family's library, registered by
// the family's installer; registering it again is harmless.
void registerDocumentKind(const DocumentKind &kind);

}  // namespace tiz::documents
