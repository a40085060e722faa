// The party, the application rows and the totals of the payment editor.
#include "documents/payments/payment.h"

#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/values/decimals/money.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/totals/amountplaces.h"
#include "documents/payments/paymentdocumentbalance.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/text/decimalrounding.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

namespace tiz::documents {

namespace paymentapply_detail {

    // The header's Customer column as a whole number. Both the pickers' parent and applyDocument's
    // "another party" test use it, and a fractional value is truncated toward zero by the cast.
    std::int64_t partyOf(const Payment &editor)
    {
        return std::int64_t(Module1::NumOrZero(Module1::FieldNum(editor.header(QStringLiteral("Customer")))));
    }

    // Applied amounts and notes are all the user edits in the grid.
    const char *const kEditableColumns[] = { "PaidAmount", "Notes" };

    // The deposit as its box will hold it: at the amount decimals.
    core::Money typedDepositAtAmountDecimals(const QString &typed)
    {
        // Rounded to gAmountDecimals places, so the paid amount is summed from the same deposit
        // the box will show rather than from extra typed digits.
        const double number = Module1::NumOrZero(tiz::Value(typed));
        return core::Money::fromDouble(text::roundedOnDecimalValue(number, Module1::gAmountDecimals));
    }

}  // namespace paymentapply_detail

// Does nothing without a payment kind. If the list picker is not installed, the user is told which
// list is missing.
void Payment::cmdCustomer_Click()
{
    if (!m_kind)
        return;
    const QString picker = QStringLiteral("CustomerListN");
    if (!core::RecordPickers::isInstalled(picker)) {
        notAvailable(m_kind->side->vendor ? QStringLiteral("The vendor list") : QStringLiteral("The customer list"));
        return;
    }
    core::PickerRequest request;
    request.picker = picker;
    request.regim = QString::fromLatin1(m_kind->side->partyRegim);
    request.parent = std::int32_t(paymentapply_detail::partyOf(*this));
    request.owner = this;
    const core::PickerResult chosen = core::RecordPickers::pick(request);
    // An empty result or a key below 1 means nothing was chosen: the header and the boxes are left
    // as they were.
    if (!chosen || *chosen < 1)
        return;
    const PaymentSide &s = *m_kind->side;
    // A party chosen in the list is shown by its number (a loaded payment
    // and an applied document show the party's name); one without a number
    // by its name, so that the box never reads as no party chosen.
    db::Statement party = m_connection.prepare(QStringLiteral("SELECT %1, CompanyName, FullName FROM %2 WHERE %3 = ?")
                                                   .arg(QLatin1String(s.partyNumber), QLatin1String(s.partyTable),
                                                        QLatin1String(s.partyKey)));
    // The party's number, company name and full name are read by key. A failed prepare or run
    // shows the connection's errors and leaves the party unchanged.
    if (!party.isValid() || !party.exec({ tiz::Value(std::int64_t(*chosen)) })) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    const bool found = party.next();
    // No row and no failure means the key names no party record. That key still becomes the party,
    // but both boxes are cleared.
    if (!found && party.failed()) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    // The header takes the key before the boxes are filled.
    setHeader(QStringLiteral("Customer"), tiz::Value(std::int64_t(*chosen)));
    QString shown = found ? Module1::FieldText(party.value(0)).toText().trimmed() : QString();
    // A party whose number is blank is shown by its full name (column 2).
    if (found && shown.isEmpty())
        shown = Module1::FieldText(party.value(2)).toText();
    txtCustomNomer->setText(shown);
    txtCompanyName->setText(found ? Module1::FieldText(party.value(1)).toText() : QString());
    SetChanged(true);
}

// Invoices: applyDocument adds a first row when there is none and accepts a picked key of 0.
// Orders (cmdOrder_Click) do neither and need a key of at least 1.
void Payment::cmdProduct_Click()
{
    if (m_kind)
        applyDocument(m_kind->side->documentCommand, true,
                      QString::fromLatin1(m_kind->side->documentCommand.document->pickerRegim));
}

void Payment::cmdOrder_Click()
{
    if (m_kind)
        applyDocument(m_kind->side->orderCommand, false,
                      QString::fromLatin1(m_kind->side->orderCommand.document->pickerRegim));
}

// Picks one of the party's documents and applies its whole open balance in
// the current row (a row is added past the last one). A document of
// another party makes the payment that party's.
void Payment::applyDocument(const PaymentDocumentRead &read, bool addRowFirst, const QString &pickerRegim)
{
    // Needs a payment kind and open application rows.
    if (!m_kind || !rsD.isOpen())
        return;
    if (addRowFirst && rsD.recordCount() == 0)
        rsD.addNew();
    const QString picker = QStringLiteral("InvoiceList");
    if (!core::RecordPickers::isInstalled(picker)) {
        notAvailable(QStringLiteral("The document list"));
        return;
    }
    core::PickerRequest request;
    request.picker = picker;
    request.regim = pickerRegim;
    request.parent = std::int32_t(paymentapply_detail::partyOf(*this));
    request.owner = this;
    const core::PickerResult chosen = core::RecordPickers::pick(request);
    // A cancelled pick returns here. A row added at the step above is left in place, empty.
    if (!chosen || *chosen < (addRowFirst ? 0 : 1))
        return;
    std::optional<AppliedDocument> document;
    // A failed balance read shows the connection's errors. A successful read that found no
    // document returns without a message.
    if (!balanceReader(read).read(*chosen, document)) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    if (!document)
        return;
    try {
        // Without a current row (before the first or past the last), a new row is added. Otherwise
        // the document's values overwrite the current row.
        if (rsD.isEOF() || rsD.isBOF())
            rsD.addNew();
        // A document of another party makes the payment that party's: the party box gets the
        // party's name (empty if none is found), and only the orders command also fills the
        // company name.
        if (document->party != paymentapply_detail::partyOf(*this)) {
            const std::optional<QString> name = m_kind->side->vendor
                ? Module1::GetVendorName(m_connection, std::int32_t(document->party))
                : Module1::GetCustomerName(m_connection, std::int32_t(document->party));
            txtCustomNomer->setText(name.value_or(QString()));
            if (!addRowFirst)
                txtCompanyName->setText(Module1::FieldText(document->companyName).toText());
            setHeader(QStringLiteral("Customer"), tiz::Value(document->party));
        }
        rsD.setValue(QStringLiteral("PaymentNomer"), header(QStringLiteral("PaymentNomer")));
        rsD.setValue(QStringLiteral("Payment"), QString::fromLatin1(read.document->word));
        rsD.setValue(QStringLiteral("InvKey"), tiz::Value(document->key));
        rsD.setValue(QStringLiteral("InvNomer"), document->number);
        rsD.setValue(QStringLiteral("Date"), document->date);
        rsD.setValue(QStringLiteral("BalanceDue"), document->balance);
        // Applied amount := the document's balance, so the whole open balance is applied; it can
        // then be lowered in the grid.
        rsD.setValue(QStringLiteral("PaidAmount"), document->balance);
    } catch (const std::exception &error) {
        ui::msgBox(QString::fromUtf8(error.what()));
        return;
    }
    afterCellEdit();
}

// One balance reader per document kind, keyed by the document pointer, made at first use and kept
// in m_balances for later picks. m_kind must be set, which callers check first.
PaymentDocumentBalance &Payment::balanceReader(const PaymentDocumentRead &read)
{
    std::unique_ptr<PaymentDocumentBalance> &reader = m_balances[read.document];
    if (!reader)
        reader = std::make_unique<PaymentDocumentBalance>(m_connection, read,
                                                          QString::fromLatin1(m_kind->side->detailTable));
    return *reader;
}

void Payment::afterCellEdit()
{
    // Only a current row that names a document (non-empty InvKey) locks the party, recalculates
    // and marks the payment changed. A fresh empty row does none of these.
    if (!rsD.isOpen() || rsD.isEOF() || rsD.isBOF() || rsD.value(QStringLiteral("InvKey")).isEmptyOrNull())
        return;
    lockParty(true);
    RecalcPaymentTotal();
    SetChanged(true);
}

// Maps the grid column to the recordset's field. Text that is not numeric is refused for
// BalanceDue and PaidAmount. Other columns, and a column index out of range (empty field name),
// always pass.
void Payment::cellAboutToBeCommitted(int, int column, const QString &text, bool *cancel)
{
    const QString field = rsD.isOpen() && column >= 0 && column < rsD.fieldCount() ? rsD.column(column).name
                                                                                   : QString();
    const bool amount = field.compare(QLatin1String("BalanceDue"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("PaidAmount"), Qt::CaseInsensitive) == 0;
    if (amount && !Module1::IsNumeric(tiz::Value(text)))
        *cancel = true;
}

void Payment::cmdNewItem_Click()
{
    if (!rsD.isOpen())
        return;
    // The new row is focused in the grid, flagged through mbLineAdded, and given the header's
    // payment number.
    rsD.addNew();
    grdDataGrid->setFocus();
    mbLineAdded = true;
    rsD.setValue(QStringLiteral("PaymentNomer"), header(QStringLiteral("PaymentNomer")));
}

void Payment::cmdDelete_Click()
{
    if (!rsD.isOpen() || rsD.recordCount() == 0 || rsD.isEOF() || rsD.isBOF())
        return;
    // Keeps the cursor near the deleted row. Deleting index 4 of 5 rows leaves 4, and the cursor
    // goes to min(4, 3) = 3. A failed delete shows the errors and recalculates nothing.
    const int row = rsD.currentRow();
    if (!rsD.deleteCurrent()) {
        Module1::ShowErrorList(rsD.errors());
        return;
    }
    if (rsD.recordCount() > 0)
        rsD.setCurrentRow(std::min(row, rsD.recordCount() - 1));
    RecalcPaymentTotal();
    SetChanged(true);
}

// Applied total := the sum of the applied amounts; paid amount := that
// total + the deposit. A deposit still being typed ("-", "1.") is not yet
// a number: the paid amount waits for it, without a message.
void Payment::RecalcPaymentTotal()
{
    // Setting mbCalcAllowed false for the run makes any recalculation reached again through the
    // setHeader calls below return at once.
    if (!mbCalcAllowed || !rs.isOpen() || rs.isEOF())
        return;
    mbCalcAllowed = false;
    // Summed as the decimals they are: the applied amounts are money.
    const auto money = [](const tiz::Value &value) {
        return core::Money::fromDouble(Module1::NumOrZero(Module1::FieldNum(value)));
    };
    core::Money total;
    if (rsD.isOpen()) {
        const int column = rsD.fieldIndex(QStringLiteral("PaidAmount"));
        for (int row = 0; row < rsD.recordCount(); ++row)
            total += money(rsD.valueAt(row, column));
    }
    // Rows applying 40 and 60 give Total 100. With a deposit of 25 the paid amount becomes 125.
    // With a deposit of "-", Total is still set to 100 and PaidAmount keeps its former value.
    setHeader(QStringLiteral("Total"), total.toDouble());
    const QString deposit = txtFields[8]->text().trimmed();
    if (deposit.isEmpty() || Module1::IsNumeric(tiz::Value(deposit)))
        setHeader(QStringLiteral("PaidAmount"), (total + paymentapply_detail::typedDepositAtAmountDecimals(deposit)).toDouble());
    mbCalcAllowed = true;
}

void Payment::retakeAmounts(int formerDecimals)
{
    // The three amount boxes and the grid model are moved from formerDecimals to the current
    // decimals first. The rows are then rounded to gAmountDecimals, leaving non-number values such
    // as empty cells untouched.
    AmountPlaces::retake(*m_binder, { txtFields.value(6), txtFields.value(7), txtFields.value(8) }, m_rows,
                         formerDecimals);
    if (!rs.isOpen() || rs.isEOF() || !rsD.isOpen())
        return;
    const int column = rsD.fieldIndex(QStringLiteral("PaidAmount"));
    for (int row = 0; row < rsD.recordCount(); ++row) {
        const tiz::Value applied = rsD.valueAt(row, column);
        if (applied.isNumber())
            rsD.setValueAt(row, column,
                           tiz::Value(text::roundedOnDecimalValue(applied.toDouble(), Module1::gAmountDecimals)));
    }
    const tiz::Value deposit = header(QStringLiteral("Deposit"));
    if (deposit.isNumber())
        setHeader(QStringLiteral("Deposit"),
                  tiz::Value(text::roundedOnDecimalValue(deposit.toDouble(), Module1::gAmountDecimals)));
    // The first revert matters: RecalcPaymentTotal takes the deposit from box 8's text, not from
    // the row, so the box must show the rounded deposit before the sum. The second revert shows
    // the new totals.
    m_binder->revert();
    RecalcPaymentTotal();
    m_binder->revert();
}

void Payment::connectHandlers()
{
    connect(cmdClose, &QPushButton::clicked, this, &Payment::cmdClose_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdCustomer, &QPushButton::clicked, this, &Payment::cmdCustomer_Click);
    connect(cmdProduct, &QPushButton::clicked, this, &Payment::cmdProduct_Click);
    connect(cmdOrder, &QPushButton::clicked, this, &Payment::cmdOrder_Click);
    connect(cmdNewItem, &QPushButton::clicked, this, &Payment::cmdNewItem_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &Payment::cmdDelete_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &Payment::cmdEmail_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &Payment::cmdPrint_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &Payment::cmdPreview_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &Payment::cmdOptions_Click);
    connect(cmdTemplate, &QPushButton::clicked, this, &Payment::cmdTemplate_Click);
    connect(cmdCalendar, &QPushButton::clicked, this, [this] { pickDate(3); });
    connect(cmdCalendarPaid, &QPushButton::clicked, this, [this] { pickDate(2); });
    // Double-clicking a grid row opens the invoice list for that row, like the Invoice command.
    connect(grdDataGrid, &QAbstractItemView::doubleClicked, this, [this] { cmdProduct_Click(); });
    grdDataGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdDataGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mnuEdit->popup(grdDataGrid->viewport()->mapToGlobal(at)); });
    // The numeric check runs before the edit is committed. Once it is committed, afterCellEdit
    // recalculates.
    connect(m_rows, &grid::RecordsetModel::cellAboutToBeCommitted, this, &Payment::cellAboutToBeCommitted);
    connect(m_rows, &grid::RecordsetModel::cellCommitted, this, [this] { afterCellEdit(); });
    connect(cmbStatus, &QComboBox::activated, this, [this] { cmbStatus_Click(); });
    connect(cmbTemplate, &QComboBox::activated, this, [this] { cmbTemplate_Click(); });
    connect(cmbPaymentMethod, &QComboBox::activated, this, [this] { cmbPaymentMethod_Click(); });
    connect(cmbPaymentMethod->lineEdit(), &QLineEdit::editingFinished, this, [this] { cmbPaymentMethod_LostFocus(); });
    // Only while changes are tracked, so fills made with tracking off (loading, keepAsNew) do not
    // mark the payment changed.
    connect(cmbGroup, &QComboBox::currentTextChanged, this, [this] {
        if (mbTrackChanges)
            SetChanged(true);
    });
    connect(txtCustomNomer, &QLineEdit::textChanged, this, [this] {
        if (mbTrackChanges)
            SetChanged(true);
    });
    // The binder has marked the box as typed into before this runs, so the
    // row's refresh after a recalculation keeps what is being typed.
    connect(m_binder.get(), &grid::FieldBinder::controlChanged, this, [this](QWidget *control) {
        // Controls the binder reports that are not header boxes give -1 and are ignored.
        const int index = txtFields.key(qobject_cast<QLineEdit *>(control), -1);
        if (index < 0)
            return;
        // The number is trimmed even while changes are not tracked.
        if (index == 1) {
            // The number never keeps blanks at its ends.
            const QString trimmed = txtFields[1]->text().trimmed();
            if (trimmed != txtFields[1]->text())
                txtFields[1]->setText(trimmed);
        }
        if (!mbTrackChanges)
            return;
        // A deposit typed in box 8 updates the paid amount at once.
        if (index == 8)
            RecalcPaymentTotal();
        SetChanged(true);
    });
    // Every box: focus colours and leave-validation; 2 and 3 also open the date picker.
    for (QLineEdit *box : std::as_const(txtFields))
        box->installEventFilter(this);
    // The hidden Simple/Template choices still mark the payment changed if clicked.
    connect(optSimple, &QRadioButton::clicked, this, [this] { SetChanged(true); });
    connect(optTemplate, &QRadioButton::clicked, this, [this] { SetChanged(true); });
}

}  // namespace tiz::documents
