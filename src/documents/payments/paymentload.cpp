// Form_Load: reads the payment and its application rows and fills the
// window, apart from showing it.
#include "documents/payments/payment.h"

#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/connection/rememberedreads.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/values/decimals/numericconversion.h"
#include "core/values/rowrecheck.h"
#include "core/numbering/numbering.h"
#include "core/windows/applymainfont.h"
#include "documents/frame/newheaderrow.h"
#include "documents/frame/totals/amountplaces.h"
#include "documents/payments/paymentdocumentbalance.h"
#include "documents/payments/paymentreads.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QAction>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace tiz::documents {

namespace paymentload_detail {

    // The rows of a payment never stored are read under this number.
    const QString kUnsavedNumber = QStringLiteral("novayanakladnaya");

    // txtFields index -> header column.
    const std::pair<int, const char *> kPaymentBoxes[] = {
        { 0, "PaymentKey" }, { 1, "PaymentNomer" }, { 2, "DatePaid" }, { 3, "Date" },
        { 4, "Comments" },   { 5, "CreditCard" },   { 6, "Total" },    { 7, "PaidAmount" },
        { 8, "Deposit" },    { 10, "Customer" },    { 11, "KeyCode" },
    };

    // Every failed step of the load ends here: the first error the connection holds becomes the
    // exception's text, or a generic one when it holds none, and loadOnce's std::exception handler
    // passes it to fail.
    [[noreturn]] void raiseFrom(db::Connection &connection)
    {
        const QString text = connection.errors().value(0).description;
        throw std::runtime_error((text.isEmpty() ? QStringLiteral("The payment could not be read.") : text)
                                     .toStdString());
    }

}  // namespace paymentload_detail

// Scans kPaymentBoxes for the txtFields index; an index the table lacks, such as 9, gives an empty
// column name.
QString Payment::columnOfBox(int index) const
{
    for (auto [box, column] : paymentload_detail::kPaymentBoxes)
        if (box == index)
            return QString::fromLatin1(column);
    return {};
}

// A closed recordset, or one before its first or past its last row, gives an empty value instead
// of reading off a row, so a read before openHeader or after a failed open yields nothing.
tiz::Value Payment::header(const QString &column) const
{
    if (!rs.isOpen() || rs.isEOF() || rs.isBOF())
        return {};
    return rs.value(column);
}

bool Payment::setHeader(const QString &column, const tiz::Value &value)
{
    return rs.setValue(column, value);
}

// Marks the load failed, which makes PaymentSave::run refuse to write, and undoes loadOnce's wait
// cursor. The message is held back only when a read-back after a save found the payment deleted,
// because takeStored tells that case itself.
void Payment::fail(const QString &description)
{
    m_loadFailed = true;
    QApplication::restoreOverrideCursor();
    if (!(m_readingBack && m_documentGone))
        ui::msgBox(description);
}

// A stored payment another clerk saved between the reads of its header
// and of its rows is read again, whole; one changed at every read is told.
bool Payment::Form_Load()
{
    // Each pass but the last asks loadOnce to report a header that changed between its reads. The
    // pass numbered kMostReads passes false, so a change found there is shown through fail and the
    // loop ends.
    for (int read = 1;; ++read) {
        const LoadOutcome outcome = loadOnce(read < core::RowRecheck::kMostReads);
        if (outcome != LoadOutcome::ChangedWhileRead)
            return outcome == LoadOutcome::Loaded;
        // Before the next pass the binder and grid model drop their recordsets and both recordsets
        // close, so nothing stays bound to rows of the discarded read.
        m_binder->setRecordset(nullptr);
        m_rows->setRecordset(nullptr);
        rs.close();
        rsD.close();
    }
}

Payment::LoadOutcome Payment::loadOnce(bool readAgainIfChanged)
{
    // The flags are reset on every pass, so a retry or a reload after a save starts with no
    // failure or deletion left over.
    mbCurrent_Form = pbRegim;
    mbLoaded = false;
    m_loadFailed = false;
    m_documentGone = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_kind = findPaymentKind(pbRegim);
        m_balances.clear();
        // Every later step reads the kind's side, so an unknown mode stops here.
        if (!m_kind)
            throw std::runtime_error("The payment kind \"" + pbRegim.toStdString() + "\" has no editor.");
        applySide();
        const PaymentReads reads(pbRegim, *m_kind->side);
        readAheadPayment(reads);
        openHeader();
        // Only a stored payment needs readAheadRows, and it must follow openHeader because the
        // party, number and template key it asks about come from the header row.
        if (!pbNew)
            readAheadRows(reads);
        bindHeader();
        // The queries fillCombos runs are captured and remembered under the kind, so lists() sends
        // them ahead on the kind's next load.
        reads.rememberLists(core::RememberedReads::during(m_connection, [this] { fillCombos(); }));
        showParty();
        proposeNumber();
        // The binder is attached only after the party, number and dates are set, and revert pushes
        // the row's values into the boxes.
        m_binder->setRecordset(&rs);
        m_binder->revert();
        openApplications();
        if (!pbNew)
            recheckHeader(reads);
        // The captions of the payment's screen template, each time it opens.
        ApplyScreenTemplate();
        mbCalcAllowed = true;
        mbTrackChanges = false;
        // The total is recalculated while change tracking is off, so SetChanged(false) leaves a
        // freshly loaded payment unchanged.
        RecalcPaymentTotal();
        SetChanged(false);
        if (pbCustomer > 0)
            allowPartyChoice(false);
        // SetChanged(false) comes before the prefill, so a prefilled new payment is left marked
        // changed.
        if (pbInvKey > 0 && pbNew)
            prefillFromViewer();
        mbTrackChanges = true;
        Module1::ApplyMainFont(this);
        QFont title = lblCaption->font();
        title.setPointSize(14);
        lblCaption->setFont(title);
        m_connection.readAhead({});  // what the load did not use is not kept
        mbLoaded = true;
        QApplication::restoreOverrideCursor();
        return LoadOutcome::Loaded;
    } catch (const ChangedWhileRead &) {
        if (readAgainIfChanged) {
            m_connection.readAhead({});
            QApplication::restoreOverrideCursor();
            return LoadOutcome::ChangedWhileRead;
        }
        fail(QStringLiteral("The payment is being changed by another user: it could not be read as one. Open it "
                            "again in a moment."));
        return LoadOutcome::Failed;
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
        return LoadOutcome::Failed;
    }
}

// The header read again after the rows: the window shows no payment with
// rows that are not its own.
void Payment::recheckHeader(const PaymentReads &reads)
{
    // A key that is not a number reads as 0. Gone marks the payment deleted, so fail stays silent
    // during a read-back. Changed sends Form_Load round again, and Failed falls through to the
    // connection's error.
    const auto key = modFunctions::ToLong(tiz::Value(pbPaymentKey)).value_or(0);
    switch (reads.headerAgain().check(m_connection, rs, key)) {
    case core::RowRecheck::Outcome::Same:
        return;
    case core::RowRecheck::Outcome::Gone:
        m_documentGone = true;
        throw std::runtime_error("The payment is no longer in the database.");
    case core::RowRecheck::Outcome::Changed:
        throw ChangedWhileRead();
    case core::RowRecheck::Outcome::Failed:
        break;
    }
    paymentload_detail::raiseFrom(m_connection);
}

// On a server the load's queries go in one exchange: a new payment's all
// at once; a stored one's lists and row first, then its party and rows,
// which the row names.
void Payment::readAheadPayment(const PaymentReads &reads)
{
    // A new payment's header is read with key -1, the same text and values openHeader uses, so the
    // read sent ahead is the one it runs.
    const auto key = modFunctions::ToLong(tiz::Value(pbPaymentKey)).value_or(0);
    std::vector<db::BatchStep> ahead = reads.lists();
    ahead.push_back(reads.header(pbNew ? -1 : key));
    if (pbNew) {
        // A new payment sends everything at once: its party, the last number used for
        // proposeNumber, the rows under the unsaved number and the kind's screen templates.
        for (db::BatchStep &read : reads.party(pbCustomer))
            ahead.push_back(std::move(read));
        ahead.push_back(lastNumberRead());
        ahead.push_back(reads.applications(paymentload_detail::kUnsavedNumber));
        ahead.push_back(reads.kindScreenTemplates());
        // Opened from a document: its open balance, which the first row takes.
        if (pbInvKey > 0 && m_kind->prefill.document)
            ahead.push_back({ PaymentDocumentBalance(m_connection, m_kind->prefill,
                                                     QString::fromLatin1(m_kind->side->detailTable))
                                  .sql(),
                              { tiz::Value(static_cast<long long>(pbInvKey)) } });
    }
    m_connection.readAhead(ahead);
}

void Payment::readAheadRows(const PaymentReads &reads)
{
    // An empty Customer column gives party 0, for which party() adds no query. The number is
    // trimmed as openApplications trims it, and the header's second read follows the rows as in
    // the load.
    const auto party = std::int32_t(Module1::NumOrZero(Module1::FieldNum(header(QStringLiteral("Customer")))));
    std::vector<db::BatchStep> ahead = reads.party(party);
    ahead.push_back(
        reads.applications(Module1::FieldText(header(QStringLiteral("PaymentNomer"))).toText().trimmed()));
    ahead.push_back(reads.headerAgain().read(modFunctions::ToLong(tiz::Value(pbPaymentKey)).value_or(0)));
    // The screen template the payment shows, read with its rows.
    core::RememberedReads::append(
        ahead, PaymentReads::screenTemplate(
                   modFunctions::ToLong(Module1::FieldNum(header(QStringLiteral("TemplateKey")))).value_or(0)));
    m_connection.readAhead(ahead);
}

db::BatchStep Payment::lastNumberRead() const
{
    return Module1::PaymentNumberRead(m_connection, m_kind->side->vendor);
}

void Payment::applySide()
{
    const PaymentSide &s = *m_kind->side;
    setWindowTitle(QString::fromUtf8(s.windowCaption));
    cmdCustomer->setToolTip(QString::fromUtf8(s.partyButtonTip));
    cmdProduct->setText(QString::fromUtf8(s.documentButton));
    cmdProduct->setToolTip(QString::fromUtf8(s.documentButtonTip));
    // A side with no tip clears the box's tip, so a previous mode's tip does not linger.
    txtCustomNomer->setToolTip(s.partyBoxTip ? QString::fromUtf8(s.partyBoxTip) : QString());
    txtCustomNomer->setAccessibleName(QString::fromUtf8(s.partyLabel));
    Label1->setText(QString::fromUtf8(s.gridLabel));
    lblLabels[19]->setText(QString::fromUtf8(s.depositLabel));
    lblLabels[0]->setText(QString::fromUtf8(s.partyLabel));
    cmdCustomer->setText(QString::fromUtf8(s.partyLabel));
}

void Payment::openHeader()
{
    const auto key = modFunctions::ToLong(tiz::Value(pbPaymentKey)).value_or(0);
    const QString table = QString::fromLatin1(m_kind->side->headerTable);
    // The binder lets go of rs before it is reopened, so it never holds a closed recordset.
    m_binder->setRecordset(nullptr);
    const db::BatchStep read = PaymentReads(pbRegim, *m_kind->side).header(pbNew ? -1 : key);
    if (!rs.open(m_connection, read.sql, read.values, db::LockType::Optimistic))
        paymentload_detail::raiseFrom(m_connection);
    rs.setUpdateTarget(table, QStringLiteral("PaymentKey"));
    // Calculation and tracking are off while defaults are written, so a new row's defaults neither
    // trigger recalculation nor count as edits.
    mbCalcAllowed = false;
    mbTrackChanges = false;
    if (pbNew)
        setNewRowDefaults();
    else if (rs.isEOF()) {
        m_documentGone = true;
        throw std::runtime_error("The payment is no longer in the database.");
    }
}

void Payment::setNewRowDefaults()
{
    addNewHeaderRow(rs);
    // A payment opened for a party takes that party at once; pbCustomer of 0 or less leaves
    // Customer as addNewHeaderRow set it.
    if (pbCustomer > 0)
        rs.setValue(QStringLiteral("Customer"), tiz::Value(std::int64_t(pbCustomer)));
}

void Payment::bindHeader()
{
    m_binder->setRecordset(nullptr);
    for (auto [index, column] : paymentload_detail::kPaymentBoxes) {
        // Indexes 6 to 8 are Total, PaidAmount and Deposit, which AmountPlaces binds as amounts;
        // every other box is bound plain.
        if (index >= 6 && index <= 8)
            AmountPlaces::bind(*m_binder, txtFields[index], QString::fromLatin1(column));
        else
            m_binder->bind(txtFields[index], QString::fromLatin1(column));
    }
}

void Payment::fillCombos()
{
    auto require = [this](bool ok) {
        if (!ok)
            paymentload_detail::raiseFrom(m_connection);
    };
    require(Module1::FillStatusCombo(m_connection, cmbStatus));
    require(Module1::FillTemplateCombo(m_connection, cmbTemplate, pbRegim));
    require(Module1::FillGroupCombo(m_connection, cmbGroup, QString::fromLatin1(m_kind->side->headerTable),
                                    QString()));
    // The group combo is bound only once it is filled, so its selection can match a filled item.
    m_binder->bind(cmbGroup, QStringLiteral("KeyCode"));
    require(Module1::FillPaymentMethodCombo(m_connection, cmbPaymentMethod));
    showChoices();
}

void Payment::showChoices()
{
    auto select = [this](QComboBox *combo, const char *column) {
        tiz::Value key = Module1::FieldNum(header(QString::fromLatin1(column)));
        Module1::SelectComboItem(combo, key);
    };
    select(cmbStatus, "Status");
    // cmbStatus_Click runs after the status is selected, so whatever the click handler does
    // follows the loaded status.
    cmbStatus_Click();
    select(cmbTemplate, "TemplateKey");
    // Key 0 selects "<Add new>": that is no template either.
    if (cmbTemplate->currentIndex() < 2 && cmbTemplate->count() > 2) {
        cmbTemplate->setCurrentIndex(2);
        setHeader(QStringLiteral("TemplateKey"), cmbTemplate->itemData(2).toInt());
    }
    select(cmbPaymentMethod, "PaymentMethod");
}

void Payment::showParty()
{
    // Both boxes are cleared first, so a payment with no party (0 or less) shows none.
    // txtCompanyName stays empty here.
    const auto party = std::int32_t(Module1::NumOrZero(Module1::FieldNum(header(QStringLiteral("Customer")))));
    txtCustomNomer->clear();
    txtCompanyName->clear();
    if (party <= 0)
        return;
    const std::optional<QString> name = m_kind->side->vendor ? Module1::GetVendorName(m_connection, party)
                                                             : Module1::GetCustomerName(m_connection, party);
    if (!name)
        paymentload_detail::raiseFrom(m_connection);
    txtCustomNomer->setText(*name);
}

void Payment::proposeNumber()
{
    m_proposedNumber.clear();
    // m_proposedNumber stays empty for a stored payment; PaymentSave compares against it to tell
    // an untouched proposal.
    if (!pbNew)
        return;
    // Past what is stored: a number the register or an import stored
    // without the window knowing is not proposed.
    const std::optional<QString> number = Module1::NextPaymentNumber(m_connection, m_kind->side->vendor);
    if (!number)
        paymentload_detail::raiseFrom(m_connection);
    m_proposedNumber = *number;
    setHeader(QStringLiteral("PaymentNomer"), m_proposedNumber);
    const tiz::Value today(ui::clock().now().date());
    setHeader(QStringLiteral("DatePaid"), today);
    setHeader(QStringLiteral("Date"), today);
}

void Payment::openApplications()
{
    const QString table = QString::fromLatin1(m_kind->side->detailTable);
    // A new payment reads its rows under kUnsavedNumber; a stored one reads them under its trimmed
    // number.
    const QString number = pbNew ? paymentload_detail::kUnsavedNumber
                                 : Module1::FieldText(header(QStringLiteral("PaymentNomer"))).toText().trimmed();
    m_rows->setRecordset(nullptr);
    const db::BatchStep read = PaymentReads(pbRegim, *m_kind->side).applications(number);
    // BatchOptimistic holds the row edits until PaymentSave sends them together with updateBatch.
    if (!rsD.open(m_connection, read.sql, read.values, db::LockType::BatchOptimistic))
        paymentload_detail::raiseFrom(m_connection);
    rsD.setUpdateTarget(table, QStringLiteral("PayDetKey"));
    // The documents named as read are kept, so the save also locks documents whose rows the clerk
    // removed.
    m_appliedAsRead = core::AppliedDocuments::of(rsD);
    // A stored row that names no document (a payment of a deposit alone)
    // applies to nobody's documents: it keeps the party free.
    lockParty(!m_appliedAsRead.isEmpty());
    m_rows->setRecordset(&rsD);
    setGridColumnsAtLoad();
    grdDataGrid->setRowHeightTwips(250);
    grdDataGrid->setRecordsetModel(m_rows);
    grdDataGrid->setSpareWidthColumn(m_rows->columnOf(QStringLiteral("Notes")));
    // An empty payment gets one blank row under the header's number, so the grid has a row to type
    // into.
    if (rsD.recordCount() == 0) {
        rsD.addNew();
        rsD.setValue(QStringLiteral("PaymentNomer"), header(QStringLiteral("PaymentNomer")));
    }
}

// A payment applied to a party's documents stays that party's while its
// applications stand: moved to another, it would pay documents that are not
// his.
void Payment::lockParty(bool connected)
{
    allowPartyChoice(!connected);
    StatusBar1->setStext(connected ? QStringLiteral("This payment is already connected to the invoices") : QString());
}

// A new payment opened from the applied-payments viewer applies the whole
// open balance of the viewed document.
void Payment::prefillFromViewer()
{
    std::optional<AppliedDocument> document;
    PaymentDocumentBalance balance(m_connection, m_kind->prefill, QString::fromLatin1(m_kind->side->detailTable));
    // A failed read raises; a read that finds no open document leaves the payment blank.
    if (!balance.read(pbInvKey, document))
        paymentload_detail::raiseFrom(m_connection);
    if (!document)
        return;
    // The first row takes the document and is added when none exists; the paid amount of both row
    // and header is the whole balance, so a balance of 120 pays 120.
    rsD.moveFirst();
    if (rsD.isEOF())
        rsD.addNew();
    rsD.setValue(QStringLiteral("Payment"), QString::fromLatin1(m_kind->prefill.document->word));
    rsD.setValue(QStringLiteral("InvKey"), tiz::Value(document->key));
    rsD.setValue(QStringLiteral("InvNomer"), document->number);
    rsD.setValue(QStringLiteral("Date"), document->date);
    rsD.setValue(QStringLiteral("BalanceDue"), document->balance);
    rsD.setValue(QStringLiteral("PaidAmount"), document->balance);
    setHeader(QStringLiteral("PaidAmount"), document->balance);
    RecalcPaymentTotal();
    SetChanged(true);
    lockParty(true);
}

void Payment::allowPartyChoice(bool allowed)
{
    // The button, the box and the menu are enabled together, so no route to another party stays
    // open.
    cmdCustomer->setEnabled(allowed);
    txtCustomNomer->setEnabled(allowed);
    mnuCustomerList->setEnabled(allowed);
}

}  // namespace tiz::documents
