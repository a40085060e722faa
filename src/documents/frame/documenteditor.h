#pragma once

#include "documents/frame/documentkind.h"
#include "documents/frame/screen/screentemplatemap.h"
#include "platform/db/batchstep.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class StatusLine;

namespace tiz::core {
class DocumentPrintSection;
class RowRecheck;
}
namespace tiz::grid {
class FieldBinder;
class GridView;
class RecordsetModel;
}

namespace tiz::documents {

class DateBoxes;
class HeaderBoxes;
class PartyHeader;
class OutputCommands;
struct DocumentTraits;
class SalesTotals;
class SalesSave;
class SalesLines;
class KindHeader;

// The modal document editor: a header bound to `rs`, lines bound to the
// grid, captions and shown controls from the document's screen template.
// What differs per kind is the DocumentKind row, registered by the kind's
// family; the party header is the one its traits make. Loading is apart from showing: lists print from instances
// that are never shown.
class DocumentEditor : public QDialog
{
    Q_OBJECT
public:
    DocumentEditor(db::Connection &connection, QWidget *parent = nullptr);
    ~DocumentEditor() override;

    // Opener members.
    QString pbRegim = QStringLiteral("Invoice");
    QString pbInvKey = QStringLiteral("-1");
    bool pbNew = true;
    QString pbInvNomer;
    std::int32_t pbCustomer = -1;
    bool pbNeedSave = false;
    bool pbManufacture = false;  // a work order (the load makes it follow the kind)

    db::Recordset rs;
    db::Recordset rsD;

    // False when the load stopped part-way (the reason was shown).
    bool Form_Load();
    void ApplyScreenTemplate();
    // The document's tax values become the kind's defaults. The editor
    // writes no caption: the window in which the user gives one stores it.
    void SaveTaxDefaults();
    // The captions stored for print, shown on the labels (after Page Options).
    void ReadCaptions();

    void ReadTaxDefaults();
    void SetupGridColumns();
    void SetChanged(bool changed);
    // Every line amount and the header totals, computed again.
    void RecalcTotals();
    // The company's amount decimals changed from `formerDecimals` under a
    // save: the boxes and the amount column show and take amounts at the
    // new ones and every figure is computed again at them.
    void retakeAmounts(int formerDecimals);
    // After an edit of one line's quantity, price, amount or tax flag: the
    // sums move by that line's difference.
    void RecalcAfterLineEdit(int row);
    void WalkHeaderFocus(bool force);
    void cmdClose_Click();
    // "&Save": writes the document whole, then reads it back.
    void cmdUpdate_Click();
    // The query-unload step; false keeps the editor open.
    bool QueryUnload();

    const DocumentKind *kind() const { return m_kind; }
    // The kind's traits (the sales editor's before a kind is loaded).
    const DocumentTraits &traits() const;
    // The line columns a save writes: the kind's own, else its traits'.
    const LineColumns &lineColumns() const;
    // The header's key and number columns ("InvKey", "POrdNomer" ...).
    QString keyColumn() const;
    QString numberColumn() const;
    PartyHeader *party() const { return m_party.get(); }
    grid::RecordsetModel *lineModel() const { return m_lines; }
    // What the header's boxes show of the row and what was typed into them.
    grid::FieldBinder &headerBinder() const { return *m_binder; }
    bool isLoaded() const { return mbLoaded; }
    bool loadFailed() const { return m_loadFailed; }
    // The number the program proposed for this new document (empty for a
    // stored one): while the clerk leaves it so, a save whose number another
    // clerk took meanwhile draws the next one instead.
    const QString &proposedNumber() const { return m_proposedNumber; }
    QWidget *control(const QString &name) const;
    QLabel *label(int index) const { return lblLabels.value(index); }
    db::Connection &connection() { return m_connection; }
    // The save behind "&Save", for what its latest run wrote.
    const SalesSave &salesSave() const { return *m_save; }
    StatusLine *statusLine() const { return StatusBar1; }
    SalesLines *lines() const { return m_salesLines; }
    // The totals of the sales kinds; nullptr for a kind with its own.
    SalesTotals *salesTotals() const { return m_totals; }
    // The kind's own header beside the frame's boxes; nullptr for a kind
    // without one.
    KindHeader *kindHeader() const { return m_kindHeader; }
    // The kind's output commands (Print, Preview, E-mail ...); nullptr for a
    // kind without them.
    OutputCommands *output() const { return m_output; }

    // Header columns by name (code writes; the bound boxes follow).
    tiz::Value header(const QString &column) const;
    bool setHeader(const QString &column, const tiz::Value &value);
    // The header column bound to txtFields(index); empty when none.
    QString headerColumnOfBox(int index) const;

    // Controls (objectName = the control's name).
    QLabel *lblCaption = nullptr;
    QMap<int, QLabel *> lblLabels;
    QMap<int, QLineEdit *> txtFields;
    QMap<int, QCheckBox *> chkFields;
    QComboBox *cmbTemplate = nullptr, *cmbStatus = nullptr, *cmbPaymentTerms = nullptr, *cmbShipVia = nullptr,
              *cmbWarehouse = nullptr, *cmbGroup = nullptr, *cmbComments = nullptr, *cmbTaxCustomer = nullptr;
    QComboBox *cmbTax[3] = { nullptr, nullptr, nullptr };  // 1 and 2
    QPushButton *cmdTemplate = nullptr, *cmdClose = nullptr, *cmdUpdate = nullptr, *cmdSettingPro = nullptr,
                *cmdPrint = nullptr, *cmdPreview = nullptr, *cmdEmail = nullptr, *cmdPaste = nullptr,
                *cmdInsert = nullptr, *cmdFind = nullptr, *cmdDelete = nullptr, *cmdNewItem = nullptr,
                *cmdProducts = nullptr, *cmdCustomer = nullptr, *cmdPaid = nullptr, *cmdShipped = nullptr,
                *cmdEditComments = nullptr, *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;
    QRadioButton *optTemplate = nullptr, *optSimple = nullptr;
    QCheckBox *chkCalcPrice = nullptr;
    QLineEdit *txtCustomNomer = nullptr, *txtCompanyName = nullptr, *txtPaid = nullptr, *txtReceived = nullptr;
    QListWidget *List1 = nullptr, *ListVendor = nullptr, *ListWarehouse = nullptr;
    QFrame *Picture3 = nullptr, *Frame1 = nullptr, *Picture1 = nullptr, *Frame4 = nullptr, *Frame3 = nullptr;
    grid::GridView *grdDataGrid = nullptr;
    StatusLine *StatusBar1 = nullptr;

    bool mbLineAdded = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class SalesHeader;
    friend class VendorHeader;
    friend class OutputCommands;
    friend class InvoicePaste;
    friend class SalesTotals;
    friend class SalesSave;
    friend class DeletedDocument;
    friend class OtherClerksChange;
    friend class SalesLines;
    friend class HeaderBoxes;
    friend class DateBoxes;
    friend class StockMoveHeader;
    friend class AssemblyEntry;
    friend class JobCustomer;
    friend class ReceivingTotals;
    friend class ReceivingCommands;
    void buildWindow();
    void buildCommandBar();
    void buildHeader();
    void placeHeader(QGridLayout *grid);
    void buildLineBar();
    void buildBottom();
    void buildMenus();
    void connectHandlers();
    void installTotals();
    void layOut();
    void setTabChain();

    // Load steps.
    // The kind's controls, names, screen template and party header.
    void adoptKind(const DocumentKind &kind);
    void restorePlacement();
    void applyKind();
    enum class LoadOutcome { Loaded, Failed, ChangedWhileRead };
    // One read of the document; `readAgainIfChanged` false: a document
    // changed while it was read is told, not read again.
    LoadOutcome loadOnce(bool readAgainIfChanged);
    // Thrown when the header read again after the lines is not the one
    // read before them.
    struct ChangedWhileRead
    {
    };
    void openHeader();
    // The document's independent reads sent together before the load runs
    // them: its header, lines, shipped and paid sums, the kind's lists its
    // fillers state, and what the load of this kind read last time.
    void readAheadDocument();
    // The reads that depend on the header and lists just read (template,
    // party, a stored document's lines and its header again after them),
    // sent together before they run.
    void readAheadDependent();
    // What a load of the stored document with this key and number reads
    // (with the party's row when its read is given, and what was received
    // under an order; with the number, the lines and the header again
    // after them); a save has it read with its commit.
    std::vector<db::BatchStep> storedDocumentReads(std::int64_t key, const QString &number,
                                                   std::optional<db::BatchStep> partyRead) const;
    // The kind's lists and template read by every load: the queries its
    // fillers state up front, and what the last load of the kind read.
    std::vector<db::BatchStep> kindListReads() const;
    // The queries fillHeaderCombos() runs, under the same conditions.
    std::vector<db::BatchStep> headerComboReads() const;
    struct HeaderList
    {
        bool (*shown)(const DocumentEditor &);
        db::BatchStep (*read)(const DocumentEditor &);
        void (*fill)(DocumentEditor &);
    };
    static const std::vector<HeaderList> &headerLists();
    // Throws with the connection's reason when a list could not be read.
    void requireFilled(bool filled) const;
    db::BatchStep headerRead(std::int64_t key) const;
    db::BatchStep linesRead(const QString &number) const;
    db::BatchStep shippedRead(std::int64_t key) const;
    db::BatchStep paidRead(std::int64_t key) const;
    std::int64_t documentKey() const;
    void setNewRowDefaults();
    void bindHeader();
    void showHeader();
    void fillHeaderCombos();
    void proposeNumber();
    void readAfterHeaderCombos();
    void openLines();
    // The header's read again after the lines, and its look whether it is
    // the header read before them (see RowRecheck).
    core::RowRecheck headerRecheck() const;
    void recheckHeader();
    void setGridColumnsAtLoad();
    void setTemplateColumns();
    void applyTemplateRecord(int index, bool shown, bool hasCaption, const QString &caption);
    // Shows on the labels the captions this machine's Page Options gave.
    void showCaptionsGivenHere(const core::DocumentPrintSection &section);
    void readShipped();
    void readReceived();
    void readPaid();
    // The paid amount the balance view gives the document at the status
    // the editor holds: what its applications paid, or nothing for a
    // status the view leaves out (a returned or cancelled invoice).
    void showPaid();
    void readPrintOption();
    void shipToCompany();
    static db::BatchStep companyShipToRead();
    void storePlacement();

    void fail(const QString &description);
    void notAvailable(const QString &what);
    // "Paid &Amount" and "S&hipped": the applied-payments viewer; after a
    // saved payment the totals follow, with the paid amount read again
    // when `rereadPaid`.
    void openAppliedViewer(const QString &viewerMode, bool rereadPaid = true);
    void showPayments(bool rereadPaid);
    void selectColumn(QComboBox *combo, const QString &column);

    // Combo handlers.
    void cmbStatus_Click();
    void cmbTemplate_Click();
    void cmbPaymentTerms_Click();
    void cmbShipVia_Click();
    void cmbWarehouse_Click();
    void cmbWarehouse_LostFocus();
    void cmbComments_Click();
    void cmdEditComments_Click();
    void comboLostFocus(QComboBox *combo);

    db::Connection &m_connection;
    const DocumentKind *m_kind = nullptr;
    const QList<ScreenTemplateTarget> *m_templateMap = nullptr;
    std::unique_ptr<grid::FieldBinder> m_binder;
    grid::RecordsetModel *m_lines = nullptr;
    std::unique_ptr<PartyHeader> m_party;
    const DocumentKind *m_adoptedKind = nullptr;  // whose control names the window carries
    // The traits' factory that made m_party: a kind made by the same one
    // keeps it.
    std::unique_ptr<PartyHeader> (*m_partyMadeBy)(DocumentEditor &) = nullptr;
    OutputCommands *m_output = nullptr;           // a child object; nullptr for a kind without output commands
    SalesTotals *m_totals = nullptr;  // a child object
    std::unique_ptr<SalesSave> m_save;
    SalesLines *m_salesLines = nullptr;  // a child of the editor
    KindHeader *m_kindHeader = nullptr;  // a child of the editor, for the kinds that have one
    HeaderBoxes *m_boxes = nullptr;
    DateBoxes *m_dates = nullptr;
    db::Recordset rsPaid;
    double m_appliedPaid = 0;  // what the applications read last paid, whatever the status
    db::Recordset rsSold;
    QString mbCurrent_Form;
    QString mbTypedName;
    int mbTemplateIndex = -1;
    bool mbLoaded = false;
    bool mbTrackChanges = false;
    bool mbCalcAllowed = false;
    bool mbFocusWalked = false;
    bool m_loadFailed = false;
    // The last load found no stored row under its key.
    bool m_documentGone = false;
    // A save's read-back is loading: a row found gone is the save's to
    // tell, not the load's.
    bool m_readingBack = false;
    QString m_proposedNumber;
    bool m_closing = false;
};

}  // namespace tiz::documents
