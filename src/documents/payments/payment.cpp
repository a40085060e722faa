// The payment editor's window: controls, layout, menus and handlers.
#include "documents/payments/payment.h"

#include "controls/statusline.h"
#include "core/files/helpcontents.h"
#include "core/windows/applymainfont.h"
#include "documents/payments/paymentdocumentbalance.h"
#include "documents/payments/paymentsave.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tiz::documents {

namespace payment_detail {

    // Builds a control's object name from a base and an index, e.g. indexedName("lblLabels", 17)
    // gives "lblLabels(17)", so control() can find the indexed labels and boxes by name.
    QString indexedName(const char *name, int index)
    {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    }

    // The design captions of the labels (the customer side's).
    const std::pair<int, const char *> kLabelCaptions[] = {
        { 0, "Customer" },         { 1, "Number" },           { 2, "Date Paid" },      { 3, "Date" },
        { 4, "Payment Method" },   { 6, "Payment Receipt" },  { 9, "Reference" },      { 17, "Applied Total:" },
        { 18, "Paid Amount:" },    { 19, "Deposit:" },        { 20, "Comments" },      { 21, "Group of Payment" },
        { 30, "Document:" },       { 31, "Number:" },         { 32, "Date:" },         { 33, "Balance Due:" },
        { 34, "Applied Amount:" }, { 35, "Notes:" },
    };

    // The header boxes with their accessible names (the labels beside them).
    const std::pair<int, const char *> kBoxNames[] = {
        { 0, "Payment key" }, { 1, "Number" },      { 2, "Date Paid" },    { 3, "Date" },
        { 4, "Comments" },    { 5, "Reference" },   { 6, "Applied Total" }, { 7, "Paid Amount" },
        { 8, "Deposit" },     { 10, "Party key" },  { 11, "Group code" },
    };

}  // namespace payment_detail

// Order matters: m_binder is made in the initializer list and buildWindow creates every control
// before connectHandlers connects to them and to m_binder. PaymentSave is made from the finished
// window, and the window starts out unchanged.
Payment::Payment(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_binder(std::make_unique<grid::FieldBinder>())
{
    setObjectName(QStringLiteral("Payment"));
    setModal(true);
    // Removes the minimize and maximize buttons from the title bar of the modal dialog.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    Module1::ApplyMainFont(this);
    buildWindow();
    connectHandlers();
    m_save = std::make_unique<PaymentSave>(*this);
    SetChanged(false);
}

// Marks the window as closing and silences every child's signals so no handler runs on a
// half-destroyed window. The binder and the grid model let go of their recordsets here because
// m_rows, a child QObject, is deleted by the QDialog base only after rs and rsD have been
// destroyed.
Payment::~Payment()
{
    m_closing = true;
    for (QWidget *child : findChildren<QWidget *>())
        child->blockSignals(true);
    m_binder->setRecordset(nullptr);
    if (m_rows)
        m_rows->setRecordset(nullptr);
}

// Finds a control by object name: the dialog answers to its own name ("Payment"), any other name
// is searched through all descendants, and an unknown name gives nullptr.
QWidget *Payment::control(const QString &name) const
{
    if (objectName() == name)
        return const_cast<Payment *>(this);
    return findChild<QWidget *>(name);
}

// Labels and boxes are created first because buildHeader and buildBottom place them by index.
// QMap::operator[] inserts a null entry for an index missing from the tables, so every index used
// below must appear in kLabelCaptions or kBoxNames.
void Payment::buildWindow()
{
    using namespace payment_detail;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    for (auto [index, caption] : kLabelCaptions) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(indexedName("lblLabels", index));
        lblLabels.insert(index, label);
    }
    for (auto [index, name] : kBoxNames) {
        auto *box = new QLineEdit(this);
        box->setObjectName(indexedName("txtFields", index));
        box->setAccessibleName(QString::fromUtf8(name));
        txtFields.insert(index, box);
    }
    // The payment key, party key and group code boxes are kept but never shown.
    for (int hidden : { 0, 10, 11 })
        txtFields[hidden]->hide();
    // Disabled boxes (party key, applied total) cannot take focus. Read-only boxes (date, paid
    // amount) still can.
    txtFields[10]->setEnabled(false);
    txtFields[3]->setReadOnly(true);
    txtFields[6]->setEnabled(false);
    txtFields[7]->setReadOnly(true);
    for (int amount : { 6, 7, 8 })
        txtFields[amount]->setAlignment(Qt::AlignRight);
    buildCommandBar();
    buildHeader();
    buildLineBar();
    // The grid and its model are made here, before connectHandlers connects to m_rows.
    grdDataGrid = new grid::GridView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setAccessibleName(QStringLiteral("Applications"));
    m_rows = new grid::RecordsetModel(this);
    buildBottom();
    StatusBar1 = new StatusLine(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Labels 30 to 35 carry the grid's headings; they are never shown.
    for (int heading = 30; heading <= 35; ++heading)
        lblLabels[heading]->hide();
    // Label 6 ("Payment Receipt") is created for its caption but is never shown.
    lblLabels[6]->hide();
    // Top to bottom: command bar, header, application bar, then the grid with stretch 1 so it
    // takes any extra height, then notes and totals side by side, then the status line.
    outer->addWidget(Picture3);
    outer->addWidget(Frame1);
    outer->addWidget(Picture1);
    outer->addWidget(grdDataGrid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Frame4, 1);
    bottom->addWidget(Frame3);
    outer->addLayout(bottom);
    outer->addWidget(StatusBar1);
    // Runs last: layout()->setMenuBar needs the outer layout, which became the dialog's layout
    // when it was constructed with this as its parent.
    buildMenus();
}

// The button lambda creates a push button in the bar, names it so control() finds it, and appends
// it to the row. The & in a caption marks its keyboard mnemonic.
void Payment::buildCommandBar()
{
    Picture3 = new QFrame(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    auto *row = new QHBoxLayout(Picture3);
    row->setContentsMargins(4, 2, 4, 2);
    auto button = [this, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), Picture3);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    cmbTemplate = new QComboBox(Picture3);
    cmbTemplate->setObjectName(QStringLiteral("cmbTemplate"));
    cmbTemplate->setAccessibleName(QStringLiteral("Template"));
    row->addWidget(cmbTemplate);
    auto *status = new QLabel(QStringLiteral("Status"), Picture3);
    row->addWidget(status);
    cmbStatus = new QComboBox(Picture3);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus->setAccessibleName(QStringLiteral("Status"));
    status->setBuddy(cmbStatus);
    row->addWidget(cmbStatus);
    cmdEmail = button("cmdEmail", "Email");
    cmdPrint = button("cmdPrint", "&Print");
    cmdPreview = button("cmdPreview", "Pre&view");
    // Preview has no button in the bar. The File menu's Pre&view still reaches the same handler.
    cmdPreview->hide();
    cmdTemplate = button("cmdTemplate", "Template");
    cmdOptions = button("cmdOptions", "Op&tions");
    cmdUpdate = button("cmdUpdate", "&Save");
    cmdClose = button("cmdClose", "&Close");
    optSimple = new QRadioButton(QStringLiteral("Simple"), Picture3);
    optSimple->setObjectName(QStringLiteral("optSimple"));
    optTemplate = new QRadioButton(QStringLiteral("Template"), Picture3);
    optTemplate->setObjectName(QStringLiteral("optTemplate"));
    // Outside the bar's visible part: never set, so "Template" stays off.
    optSimple->hide();
    optTemplate->hide();
    row->addStretch(1);
}

// The pair lambda puts a label at (row, column) and its field, plus an optional button, in one
// cell at column + 1, and makes the field the label's buddy so the label's mnemonic focuses it.
// For example, pair(2, 2, 3, txtFields[3], cmdCalendar) puts "Date" at row 2, column 2 and the
// date box with its "..." button at row 2, column 3.
void Payment::buildHeader()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(Frame1);
    lblCaption = new QLabel(QStringLiteral("Payment"), Frame1);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtCustomNomer = new QLineEdit(Frame1);
    txtCustomNomer->setObjectName(QStringLiteral("txtCustomNomer"));
    txtCustomNomer->setAccessibleName(QStringLiteral("Customer"));
    // The party box is not typed into: it is filled by cmdCustomer_Click or when an applied
    // document belongs to another party.
    txtCustomNomer->setReadOnly(true);
    txtCompanyName = new QLineEdit(Frame1);
    txtCompanyName->setObjectName(QStringLiteral("txtCompanyName"));
    txtCompanyName->setAccessibleName(QStringLiteral("Company name"));
    txtCompanyName->hide();  // outside the frame's visible part
    cmbCustomer = new QComboBox(Frame1);
    cmbCustomer->setObjectName(QStringLiteral("cmbCustomer"));
    cmbCustomer->hide();
    cmdCustomer = new QPushButton(QStringLiteral("Customer"), Frame1);
    cmdCustomer->setObjectName(QStringLiteral("cmdCustomer"));
    cmdCustomer->setToolTip(QStringLiteral("Customers list"));
    cmdCalendar = new QPushButton(QStringLiteral("..."), Frame1);
    cmdCalendar->setObjectName(QStringLiteral("cmdCalendar"));
    cmdCalendar->setAccessibleName(QStringLiteral("Choose the date"));
    cmdCalendarPaid = new QPushButton(QStringLiteral("..."), Frame1);
    cmdCalendarPaid->setObjectName(QStringLiteral("cmdCalendarPaid"));
    cmdCalendarPaid->setAccessibleName(QStringLiteral("Choose the date paid"));
    cmbPaymentMethod = new QComboBox(Frame1);
    cmbPaymentMethod->setObjectName(QStringLiteral("cmbPaymentMethod"));
    cmbPaymentMethod->setAccessibleName(QStringLiteral("Payment Method"));
    // The method is editable, and its completer is removed so typed text is not auto-completed
    // from the list's items.
    cmbPaymentMethod->setEditable(true);
    cmbPaymentMethod->lineEdit()->setCompleter(nullptr);
    auto pair = [grid, this](int row, int column, int label, QWidget *field, QWidget *button = nullptr) {
        grid->addWidget(lblLabels[label], row, column);
        auto *cell = new QHBoxLayout;
        cell->addWidget(field, 1);
        if (button)
            cell->addWidget(button);
        grid->addLayout(cell, row, column + 1);
        lblLabels[label]->setBuddy(field);
    };
    // The caption spans both columns of the left label/field pair.
    grid->addWidget(lblCaption, 0, 0, 1, 2);
    pair(1, 0, 0, txtCustomNomer, cmdCustomer);
    pair(2, 0, 9, txtFields[5]);
    pair(3, 0, 4, cmbPaymentMethod);
    pair(1, 2, 1, txtFields[1]);
    pair(2, 2, 3, txtFields[3], cmdCalendar);
    pair(3, 2, 2, txtFields[2], cmdCalendarPaid);
}

void Payment::buildLineBar()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *row = new QHBoxLayout(Picture1);
    row->setContentsMargins(4, 0, 4, 0);
    Label1 = new QLabel(QStringLiteral("Apply to invoices and orders :"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    row->addWidget(Label1);
    row->addStretch(1);
    auto button = [this, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), Picture1);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    cmdNewItem = button("cmdNewItem", "&New item");
    cmdProduct = button("cmdProduct", "&Invoice");
    cmdOrder = button("cmdOrder", "&Orders");
    cmdDelete = button("cmdDelete", "&Delete");
}

// Notes and group go on the left. The totals go on the right, in rows: applied total (label 17,
// box 6), deposit (19, 8), paid amount (18, 7), so the paid amount sits under the two amounts it
// sums.
void Payment::buildBottom()
{
    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *notes = new QGridLayout(Frame4);
    cmbGroup = new QComboBox(Frame4);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup->setAccessibleName(QStringLiteral("Group of Payment"));
    cmbGroup->setEditable(true);
    notes->addWidget(lblLabels[20], 0, 0);
    notes->addWidget(txtFields[4], 0, 1);
    notes->addWidget(lblLabels[21], 1, 0);
    notes->addWidget(cmbGroup, 1, 1);
    lblLabels[20]->setBuddy(txtFields[4]);
    lblLabels[21]->setBuddy(cmbGroup);
    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *totals = new QGridLayout(Frame3);
    int row = 0;
    for (auto [label, box] : { std::pair { 17, 6 }, { 19, 8 }, { 18, 7 } }) {
        totals->addWidget(lblLabels[label], row, 0);
        totals->addWidget(txtFields[box], row, 1);
        lblLabels[label]->setBuddy(txtFields[box]);
        ++row;
    }
}

// The menu commands call the same handlers as the buttons. The Edit menu is kept in mnuEdit
// because the grid's context menu pops it up.
void Payment::buildMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuBar"));
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Save"), this, [this] { cmdUpdate_Click(); });
    file->addAction(QStringLiteral("&Page Options"), this, &Payment::mnuOptions_Click);
    file->addAction(QStringLiteral("Pre&view"), this, &Payment::cmdPreview_Click);
    file->addAction(QStringLiteral("P&rint"), this, &Payment::cmdPrint_Click);
    file->addAction(QStringLiteral("E&mail"), this, &Payment::cmdEmail_Click);
    file->addAction(QStringLiteral("&Close"), this, &Payment::cmdClose_Click);
    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuCustomerList = mnuEdit->addAction(QStringLiteral("&Customer List"), this, &Payment::cmdCustomer_Click);
    mnuCustomerList->setObjectName(QStringLiteral("mnuCustomerList"));
    mnuEdit->addAction(QStringLiteral("&New Item"), this, &Payment::cmdNewItem_Click);
    mnuEdit->addAction(QStringLiteral("&Invoice List"), this, &Payment::cmdProduct_Click);
    mnuEdit->addAction(QStringLiteral("&Order List"), this, &Payment::cmdOrder_Click);
    mnuEdit->addAction(QStringLiteral("&Delete"), this, &Payment::cmdDelete_Click);
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    // Help is opened for the window's current title.
    help->addAction(QStringLiteral("&Overview"), this, [this] { core::openHelp(windowTitle()); });
}

// Tells the user a command is not available, e.g. "The customer list is not available yet." Used
// when a record picker is not installed.
void Payment::notAvailable(const QString &what)
{
    ui::msgBox(what + QStringLiteral(" is not available yet."));
}

}  // namespace tiz::documents
