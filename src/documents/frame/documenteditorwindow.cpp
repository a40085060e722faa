// Menus, keys, resizing, the change flag and the focus walk of the editor.
#include "documents/frame/documenteditor.h"

#include "controls/statusline.h"
#include "core/editors/recordeditors.h"
#include "core/files/helpcontents.h"
#include "core/values/fieldvalues.h"
#include "core/windows/keys/enterinheader.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/party/partyheader.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/kindheader.h"
#include "platform/db/rows/storedvalue.h"
#include "platform/grid/gridview.h"
#include "platform/ui/dialogs.h"
#include "templates/designer/opentemplatedesigner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <stdexcept>
#include <vector>

namespace tiz::documents {

// Shows "<what> is not available yet." in a message box.
void DocumentEditor::notAvailable(const QString &what)
{
    ui::msgBox(what + QStringLiteral(" is not available yet."));
}

// An empty mode: the payments applied to the document.
void DocumentEditor::openAppliedViewer(const QString &viewerMode, bool rereadPaid)
{
    // Case-insensitive, so "order" and "ORDER" both count.
    const bool order = pbRegim.compare(QLatin1String("Order"), Qt::CaseInsensitive) == 0;
    if (!m_kind)
        return;
    const DocumentKind &kind = *m_kind;
    const DocumentTraits &own = traitsOf(kind);
    // A kind whose party is a vendor is a purchase: "Sold" becomes "Received", and an empty mode
    // picks PaymentVenOrd, PaymentOrd for a sales order, or Payment otherwise.
    const bool purchase = QLatin1String(own.partyColumn) == QLatin1String("Vendor");
    QString mode = viewerMode;
    if (purchase && mode == QLatin1String("Sold"))
        mode = QStringLiteral("Received");
    else if (mode.isEmpty())
        mode = purchase ? QStringLiteral("PaymentVenOrd")
            : order     ? QStringLiteral("PaymentOrd")
                        : QStringLiteral("Payment");
    const QString viewer = QStringLiteral("PaymentInv");
    // Without the viewer only a message is shown.
    if (!core::RecordEditors::isInstalled(viewer)) {
        notAvailable(QStringLiteral("The payments viewer"));
        return;
    }
    core::EditorRequest request;
    request.editor = viewer;
    request.regim = mode;
    // Key, number and party come from the header through the kind's column names; a non-numeric
    // key or party is sent as 0.
    request.key = std::int32_t(Module1::NumOrZero(Module1::FieldNum(header(QString::fromLatin1(kind.keyColumn)))));
    request.number = Module1::FieldText(header(QString::fromLatin1(kind.numberColumn))).toText();
    request.party
        = std::int32_t(Module1::NumOrZero(Module1::FieldNum(header(QString::fromLatin1(own.partyColumn)))));
    request.isNew = false;
    request.owner = this;
    // Returns unless the viewer reports it needs a save; the Sold and Received views never reread
    // payments.
    if (!core::RecordEditors::open(request).needSave || mode == QLatin1String("Sold")
        || mode == QLatin1String("Received"))
        return;
    // The new payments show in the paid amount and the balance due.
    try {
        // Errors are shown to the user rather than passed to the menu or button that opened the
        // viewer.
        showPayments(rereadPaid);
    } catch (const std::exception &error) {
        ui::msgBox(QString::fromUtf8(error.what()));
    }
}

// The payment's save stored the document's new balance due: the editor
// takes it as stored and recalculates, so a payment alone leaves the
// document as unchanged as it was, and its own save later neither reports a
// conflict nor writes the old balance back.
void DocumentEditor::showPayments(bool rereadPaid)
{
    // The change flag is taken from the save button, and the guard puts it and the tracking flag
    // back on every exit, including a throw.
    const bool changed = cmdUpdate->isEnabled();
    const bool tracking = mbTrackChanges;
    // With tracking off, handlers that check mbTrackChanges do not mark the document changed while
    // the balance is taken.
    mbTrackChanges = false;
    const auto restore = qScopeGuard([&] {
        mbTrackChanges = tracking;
        SetChanged(changed);
    });
    const QString balance = QStringLiteral("BalanceDue");
    // Reads the stored BalanceDue of this document from the kind's header table by its key.
    const db::BatchStep stored { QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(balance, QLatin1String(m_kind->headerTable), QLatin1String(m_kind->keyColumn)),
                                 { tiz::Value(static_cast<long long>(documentKey())) } };
    std::vector<db::BatchStep> reads { stored };
    // The paid amounts are added to the same batch only when asked and when the kind has a paid
    // view.
    if (rereadPaid && m_kind->paidView)
        reads.push_back(paidRead(documentKey()));
    m_connection.readAhead(reads);
    db::Recordset storedRow;
    // A failed read throws with the first connection error; with none the description is empty.
    if (!storedRow.open(m_connection, stored.sql, stored.values))
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    // The balance is taken only when a stored row exists and the open header recordset has a
    // BalanceDue field; otherwise it stays as it was.
    if (!storedRow.isEOF() && rs.isOpen() && rs.fieldIndex(balance) >= 0 && !db::takeStoredValue(rs, balance, storedRow.value(0)))
        throw std::runtime_error(m_connection.errors().value(0).description.toStdString());
    if (rereadPaid)
        readPaid();
    // Taken as stored, as at the opening: a payment changes no amount of the
    // document (an earlier build's whole amounts stay), only its balance.
    const bool loaded = mbLoaded;
    // mbLoaded is false during the recalculation, so the kind's edited strategy is not run by it.
    mbLoaded = false;
    const auto loadedAgain = qScopeGuard([&] { mbLoaded = loaded; });
    RecalcTotals();
}

// Menu items either call the editor or show the not-available message; Save and Print get no
// action here.
void DocumentEditor::buildMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuBar"));
    layout()->setMenuBar(bar);
    // Builds a slot that reports the named feature as not available.
    auto later = [this](const QString &what) { return [this, what] { notAvailable(what); }; };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Save"));  // connected by the save
    file->addAction(QStringLiteral(" &Page Options"), this, later(QStringLiteral("The page options")))
        ->setObjectName(QStringLiteral("mnuPageOptions"));
    file->addAction(QStringLiteral("Pre&view"), this, later(QStringLiteral("The preview")))
        ->setObjectName(QStringLiteral("mnuPreview"));
    file->addAction(QStringLiteral("P&rint"))->setObjectName(QStringLiteral("mnuPrint"));  // no action
    file->addAction(QStringLiteral("E&mail"), this, later(QStringLiteral("E-mail")));
    file->addAction(QStringLiteral("Save As Html"), this, later(QStringLiteral("Saving as HTML")));
    file->addAction(QStringLiteral("&Close"), this, &DocumentEditor::cmdClose_Click);
    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Customer List"), this, [this] {
        // Does nothing on kinds without a party header.
        if (m_party)
            m_party->pickParty();
    })
        ->setObjectName(QStringLiteral("mnuPartyList"));
    // These call m_salesLines when triggered, so connectHandlers must have created it by then.
    edit->addAction(QStringLiteral("&New Item"), this, [this] { m_salesLines->cmdAdd_Click(); });
    edit->addAction(QStringLiteral("&Product List"), this, [this] { m_salesLines->cmdProduct_Click(); });
    edit->addAction(QStringLiteral("&Find Item"), this, [this] { m_salesLines->cmdFind_Click(); });
    edit->addAction(QStringLiteral("&Delete Item"), this, [this] { m_salesLines->cmdDelete_Click(); });
    edit->addAction(QStringLiteral("Corresponding Sale &Order"))  // no action
        ->setObjectName(QStringLiteral("mnuCorrespondingOrder"));
    // An empty mode opens the payments applied to the document.
    edit->addAction(QStringLiteral("Pa&yment under the Invoice"), this, [this] { openAppliedViewer(QString()); })
        ->setObjectName(QStringLiteral("mnuPayment"));
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Overview"), this, [this] { core::openHelp(windowTitle()); })
        ->setObjectName(QStringLiteral("mnuOverview"));
}

// Creates the lines handler here and the totals last, so RecalcTotals and the line menu items work
// only after this has run.
void DocumentEditor::connectHandlers()
{
    connect(cmdClose, &QPushButton::clicked, this, &DocumentEditor::cmdClose_Click);
    // Connects a button to the not-available message for the named feature.
    auto later = [this](QPushButton *button, const char *what) {
        connect(button, &QPushButton::clicked, this, [this, what] { notAvailable(QString::fromUtf8(what)); });
    };
    later(cmdPrint, "Printing a document");
    later(cmdPreview, "The preview");
    later(cmdEmail, "E-mail");
    connect(cmdTemplate, &QPushButton::clicked, this, [this] {
        // Only a chosen template can be designed.
        if (cmbTemplate->currentIndex() < 2)
            return;
        // The template key is the chosen entry's item data.
        const std::int32_t key = cmbTemplate->currentData().toInt();
        // The kinds that move stock design their templates as the work order does.
        const bool workOrder = traits().movesStock;
        templates::openTemplateDesigner(
            m_connection,
            workOrder ? templates::TemplateDesignerRequests::workOrderEditor(pbRegim, key, m_kind->helpContext)
                      : templates::TemplateDesignerRequests::documentEditor(pbRegim, key, m_kind->helpContext),
            this);
    });
    later(cmdSettingPro, "The screen options");
    later(cmdPaste, "Pasting an invoice");
    connect(cmdPaid, &QPushButton::clicked, this, [this] { openAppliedViewer(QString()); });
    connect(cmdShipped, &QPushButton::clicked, this, [this] { openAppliedViewer(QStringLiteral("Sold")); });
    m_salesLines = new SalesLines(*this);
    m_salesLines->install();
    connect(cmdCustomer, &QPushButton::clicked, this, [this] {
        if (m_party)
            m_party->pickParty();
    });
    connect(txtCustomNomer, &QLineEdit::editingFinished, this, [this] {
        // The party number is handled only once the document has loaded.
        if (mbLoaded && m_party)
            m_party->partyNumberLeft();
    });
    connect(cmbStatus, &QComboBox::activated, this, [this] { cmbStatus_Click(); });
    connect(cmbTemplate, &QComboBox::activated, this, [this] { cmbTemplate_Click(); });
    connect(cmbPaymentTerms, &QComboBox::activated, this, [this] { cmbPaymentTerms_Click(); });
    connect(cmbShipVia, &QComboBox::activated, this, [this] { cmbShipVia_Click(); });
    connect(cmbWarehouse, &QComboBox::activated, this, [this] { cmbWarehouse_Click(); });
    connect(cmbComments, &QComboBox::activated, this, [this] { cmbComments_Click(); });
    connect(cmdEditComments, &QPushButton::clicked, this, &DocumentEditor::cmdEditComments_Click);
    // A group change marks the document changed only while changes are tracked.
    connect(cmbGroup, &QComboBox::currentTextChanged, this, [this] {
        if (mbTrackChanges)
            SetChanged(true);
    });
    // Combos without a line edit are not editable and get no lost-focus handler.
    for (QComboBox *combo : { cmbPaymentTerms, cmbShipVia, cmbWarehouse })
        if (QLineEdit *edit = combo->lineEdit())
            connect(edit, &QLineEdit::editingFinished, this, [this, combo] { comboLostFocus(combo); });
    installTotals();
}

void DocumentEditor::SetChanged(bool changed)
{
    // A document that did not load whole is never written over the stored one.
    cmdUpdate->setEnabled(changed && !m_loadFailed);
    // Print, preview and e-mail work only while nothing is unsaved.
    for (QPushButton *output : { cmdPrint, cmdPreview, cmdEmail })
        output->setEnabled(!changed);
    // Some kinds show the payments of the stored document at any time.
    cmdPaid->setEnabled(!changed || !traits().paidFollowsChanges);
    // Not from inside a totals pass (which marks the document changed
    // itself), nor while the document loads or shows its payments.
    const KindStrategies *own = traits().strategies;
    if (changed && own && own->edited && mbLoaded && mbTrackChanges && mbCalcAllowed && !m_loadFailed)
        own->edited(*this);
}

void DocumentEditor::WalkHeaderFocus(bool force)
{
    // Runs once per editor unless forced.
    if (mbFocusWalked && !force)
        return;
    // A kind header's own walk replaces the default list.
    const QList<QWidget *> walk = m_kindHeader ? m_kindHeader->focusWalk()
                                              : QList<QWidget *> { cmbTemplate, cmbPaymentTerms, cmbTax[1],
                                                                   cmbTax[2], cmbWarehouse, cmbShipVia, cmbGroup,
                                                                   cmbStatus, txtFields[1] };
    // Each visible, enabled widget takes focus in turn, so the last one in the list ends with it,
    // e.g. txtFields[1] in the default walk.
    for (QWidget *w : walk)
        if (w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    mbFocusWalked = true;
}

void DocumentEditor::showEvent(QShowEvent *event)
{
    // The Enter handling is set before the base show, and the focus walk runs after it.
    tiz::core::EnterInHeader::leaveNoButtonDefault(*this);
    QDialog::showEvent(event);
    WalkHeaderFocus(false);
}

void DocumentEditor::keyPressEvent(QKeyEvent *event)
{
    // The Enter handling of the header gets the first chance at every key.
    if (tiz::core::EnterInHeader::handled(*this, *event, *grdDataGrid))
        return;
    // Escape is always consumed, so the base dialog never closes on it; with no pending line it
    // closes through cmdClose_Click.
    if (event->key() == Qt::Key_Escape) {
        // A line just added waits for its save.
        if (!mbLineAdded)
            cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DocumentEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The layouts place the regions; the grid keeps a few lines at least.
    grdDataGrid->setMinimumHeight(grdDataGrid->twipsToPixels(1800));
}

}  // namespace tiz::documents
