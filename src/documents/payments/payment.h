#pragma once

#include "core/balances/applieddocuments.h"
#include "documents/payments/paymentkind.h"
#include "platform/db/batchstep.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class StatusLine;

namespace tiz::grid {
class FieldBinder;
class GridView;
class RecordsetModel;
}

namespace tiz::documents {

class PaymentDocumentBalance;
class PaymentReads;
class PaymentSave;

// The payment editor: a customer payment or a payment to a vendor with the
// rows that apply it to the party's documents. The header is bound to `rs`,
// the application rows to the grid; what differs per mode is the
// PaymentKind row. Loading is apart from showing: lists print from
// instances that are never shown.
class Payment : public QDialog
{
    Q_OBJECT
public:
    explicit Payment(db::Connection &connection, QWidget *parent = nullptr);
    ~Payment() override;

    // Opener members.
    QString pbRegim = QStringLiteral("Payment");
    QString pbPaymentKey = QStringLiteral("-1");
    bool pbNew = true;
    bool pbNeedSave = false;
    std::int32_t pbCustomer = -1;
    std::int32_t pbInvKey = -1;
    QString pbPaymentNomer;

    db::Recordset rs;
    db::Recordset rsD;

    // False when the load stopped part-way (the reason was shown).
    bool Form_Load();
    void ApplyScreenTemplate();
    // The captions stored for print, shown on the labels (after Page
    // Options). The payment editor writes no caption: the window in which
    // the user gives one stores it.
    void ReadCaptions();
    // The print captions a payment screen template's box captions give.
    static QMap<int, QString> printCaptionsOfBoxes(const QMap<int, QString> &boxCaptions);
    void SetupGridColumns();
    void SetChanged(bool changed);
    void WalkHeaderFocus(bool force);
    void RecalcPaymentTotal();
    // The applied amounts and the deposit taken at the amount decimals
    // (changed from `formerDecimals` on another workstation under a save),
    // as if typed now; the boxes and the applied column show and take
    // amounts at them.
    void retakeAmounts(int formerDecimals);

    // Commands.
    void cmdCustomer_Click();
    void cmdProduct_Click();
    void cmdOrder_Click();
    void cmdNewItem_Click();
    void cmdDelete_Click();
    bool cmdUpdate_Click();
    void cmdClose_Click();
    void cmdEmail_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdOptions_Click();
    void cmdTemplate_Click();
    void mnuOptions_Click();
    // The query-unload step; false keeps the editor open.
    bool QueryUnload();

    const PaymentKind *kind() const { return m_kind; }
    const PaymentSide *side() const { return m_kind ? m_kind->side : nullptr; }
    bool isLoaded() const { return mbLoaded; }
    bool isChanged() const;
    db::Connection &connection() { return m_connection; }
    QWidget *control(const QString &name) const;
    QLabel *label(int index) const { return lblLabels.value(index); }
    StatusLine *statusLine() const { return StatusBar1; }
    grid::GridView *grid() const { return grdDataGrid; }
    PaymentSave &save() const { return *m_save; }

    tiz::Value header(const QString &column) const;
    bool setHeader(const QString &column, const tiz::Value &value);
    // Commits what was typed into the header boxes to the row.
    bool commitHeaderBoxes();
    // The save's part after a stored write: the stored payment read back.
    void reloadAfterSave();

    // Controls (objectName = the control's name).
    QLabel *lblCaption = nullptr, *Label1 = nullptr;
    QMap<int, QLabel *> lblLabels;
    QMap<int, QLineEdit *> txtFields;
    QComboBox *cmbTemplate = nullptr, *cmbStatus = nullptr, *cmbGroup = nullptr, *cmbPaymentMethod = nullptr,
              *cmbCustomer = nullptr;
    QPushButton *cmdEmail = nullptr, *cmdPrint = nullptr, *cmdPreview = nullptr, *cmdTemplate = nullptr,
                *cmdOptions = nullptr, *cmdUpdate = nullptr, *cmdClose = nullptr, *cmdCustomer = nullptr,
                *cmdCalendar = nullptr, *cmdCalendarPaid = nullptr, *cmdNewItem = nullptr, *cmdProduct = nullptr,
                *cmdOrder = nullptr, *cmdDelete = nullptr;
    QRadioButton *optSimple = nullptr, *optTemplate = nullptr;
    QLineEdit *txtCustomNomer = nullptr, *txtCompanyName = nullptr;
    QFrame *Picture3 = nullptr, *Frame1 = nullptr, *Picture1 = nullptr, *Frame4 = nullptr, *Frame3 = nullptr;
    grid::GridView *grdDataGrid = nullptr;
    StatusLine *StatusBar1 = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuCustomerList = nullptr;  // the Edit menu's "&Customer List"

    bool mbLineAdded = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PaymentSave;
    friend class DeletedPayment;
    void buildWindow();
    void buildCommandBar();
    void buildHeader();
    void buildLineBar();
    void buildBottom();
    void buildMenus();
    void connectHandlers();

    // Load steps.
    enum class LoadOutcome { Loaded, Failed, ChangedWhileRead };
    // One read of the payment; `readAgainIfChanged` false: a payment
    // changed while it was read is told, not read again.
    LoadOutcome loadOnce(bool readAgainIfChanged);
    // Thrown when the header read again after the rows is not the one
    // read before them.
    struct ChangedWhileRead
    {
    };
    void recheckHeader(const PaymentReads &reads);
    void readAheadPayment(const PaymentReads &reads);
    void readAheadRows(const PaymentReads &reads);
    db::BatchStep lastNumberRead() const;
    void applySide();
    void openHeader();
    void setNewRowDefaults();
    void bindHeader();
    void fillCombos();
    // The header combos show the row's status, template and method.
    void showChoices();
    void showParty();
    void proposeNumber();
    void openApplications();
    void setGridColumnsAtLoad();
    void prefillFromViewer();
    void lockParty(bool connected);
    // The Customer button, its box and the Edit menu's command together:
    // whichever road the clerk takes, the party is chosen or kept alike.
    void allowPartyChoice(bool allowed);
    void fail(const QString &description);

    // Applying documents.
    void applyDocument(const PaymentDocumentRead &read, bool addRowFirst, const QString &pickerRegim);
    PaymentDocumentBalance &balanceReader(const PaymentDocumentRead &read);
    void afterCellEdit();
    void cellAboutToBeCommitted(int row, int column, const QString &text, bool *cancel);
    void pickDate(int index);

    // Header text boxes.
    QString columnOfBox(int index) const;
    void boxFocused(int index, bool focused);

    // Combos.
    void cmbStatus_Click();
    void cmbTemplate_Click();
    void cmbPaymentMethod_Click();
    void cmbPaymentMethod_LostFocus();
    // Shows on the labels the captions this machine's Page Options gave.
    void showCaptionsGivenHere();
    void applyTemplateRecord(int index, bool shown, bool hasCaption, const QString &caption);
    void setTemplateColumns();
    std::int32_t selectedTemplateKey() const;
    void fillPrintKeys() const;
    void notAvailable(const QString &what);

    db::Connection &m_connection;
    const PaymentKind *m_kind = nullptr;
    std::unique_ptr<grid::FieldBinder> m_binder;
    grid::RecordsetModel *m_rows = nullptr;
    std::unique_ptr<PaymentSave> m_save;
    // The balance reads of the document commands, kept between picks.
    std::map<const PaymentDocument *, std::unique_ptr<PaymentDocumentBalance>> m_balances;
    // The documents the stored applications named when they were read: a
    // save stores their balances again, those it no longer applies to included.
    core::AppliedDocuments m_appliedAsRead;
    QString mbCurrent_Form;
    QString mbTypedName;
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
    // The number proposed for a new payment (empty for a stored one); see
    // PaymentSave::drawAgain().
    QString m_proposedNumber;
    bool m_closing = false;
};

}  // namespace tiz::documents
