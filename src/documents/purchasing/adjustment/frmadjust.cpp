// The adjustment window: controls, layout and handlers.
#include "documents/purchasing/adjustment/frmadjust.h"

#include "core/windows/placement/ordinarywindow.h"
#include "controls/statusline.h"
#include "core/windows/applymainfont.h"
#include "documents/purchasing/adjustment/adjustmentsave.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/grid/restofrowsreader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::documents {

namespace frmadjust_detail {

    // Gives the indexed control names: indexedName("txtFields", 3) is "txtFields(3)".
    QString indexedName(const char *name, int index)
    {
        return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
    }

    // Keys are the lblLabels indexes that buildHeader() and buildBottom() place by. A label's
    // index need not match its box's: label 22 "Memo" is buddy to txtFields[21].
    const std::pair<int, const char *> kLabelCaptions[] = {
        { 51, "Adjustment" }, { 1, "Number" },       { 3, "Date" },
        { 9, "Item from Department" }, { 2, " Location" }, { 60, "Customer:Job" },
        { 13, "Total Value of Adjustment" }, { 22, "Memo" },
    };

    // The header boxes with the names a screen reader gives them.
    const std::pair<int, const char *> kBoxNames[] = {
        { 1, "Number" }, { 3, "Date" }, { 13, "Total Value of Adjustment" }, { 21, "Memo" },
    };

}  // namespace frmadjust_detail

// The order matters. bindHeader() needs the boxes made by buildWindow(), and SetChanged() needs
// cmdUpdate. AdjustmentSave gets the finished window. Nothing is read here; Form_Load() does that.
frmAdjust::frmAdjust(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_binder(std::make_unique<grid::FieldBinder>())
{
    setObjectName(QStringLiteral("frmAdjust"));
    tiz::core::OrdinaryWindow::apply(*this);
    setWindowTitle(QStringLiteral("Adjustment"));
    setModal(true);
    Module1::ApplyMainFont(this);
    buildWindow();
    bindHeader();
    connectHandlers();
    m_save = std::make_unique<AdjustmentSave>(*this);
    SetChanged(false);
}

// Blocking signals keeps the teardown from running handlers. The model is a Qt child deleted only
// after the members, rsD included, are gone, so it is detached from rsD here.
frmAdjust::~frmAdjust()
{
    m_closing = true;
    for (QWidget *child : findChildren<QWidget *>())
        child->blockSignals(true);
    m_binder->setRecordset(nullptr);
    if (m_rows)
        m_rows->setRecordset(nullptr);
}

void frmAdjust::buildWindow()
{
    using namespace frmadjust_detail;
    // Top to bottom: header frame, grid (given the spare height), bottom frame, status line.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 0);
    outer->setSpacing(2);
    // Every label is made first; the build steps pick them out by index.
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
    // The date changes only through the calendar, and the total only through RecalcAdjustment().
    txtFields[3]->setReadOnly(true);
    txtFields[13]->setReadOnly(true);
    txtFields[13]->setAlignment(Qt::AlignRight);
    txtFields[21]->setToolTip(QStringLiteral("Its not for print"));
    txtFields[1]->setToolTip(QStringLiteral("Unique number"));
    txtFields[3]->setToolTip(QStringLiteral("Date of document"));
    QFont title = lblLabels[51]->font();
    title.setPointSize(14);
    title.setBold(true);
    lblLabels[51]->setFont(title);
    // buildHeader() places labels and boxes that must already exist.
    buildHeader();
    grdDataGrid = new grid::GridView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setAccessibleName(QStringLiteral("Items"));
    m_rows = new grid::RecordsetModel(this);
    m_rows->setNewRowLine(false);
    // When the rows after the first screen finish reading, itemsRead() recomputes the differences
    // and total, or reports the failure.
    m_restOfRows = new grid::RestOfRowsReader(this, [this](bool failed) { itemsRead(failed); });
    buildBottom();
    StatusBar1 = new StatusLine(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    outer->addWidget(Frame1);
    outer->addWidget(grdDataGrid, 1);
    outer->addWidget(Frame4);
    outer->addWidget(StatusBar1);
}

void frmAdjust::buildHeader()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(Frame1);
    grid->setContentsMargins(4, 2, 4, 2);
    cmbDepartment = new QComboBox(Frame1);
    cmbDepartment->setObjectName(QStringLiteral("cmbDepartment"));
    cmbDepartment->setAccessibleName(QStringLiteral("Item from Department"));
    cmbWarehouse = new QComboBox(Frame1);
    cmbWarehouse->setObjectName(QStringLiteral("cmbWarehouse"));
    cmbWarehouse->setAccessibleName(QStringLiteral("Location"));
    cmbCustomer = new QComboBox(Frame1);
    cmbCustomer->setObjectName(QStringLiteral("cmbCustomer"));
    cmbCustomer->hide();  // never shown nor used
    txtCustomNomer = new QLineEdit(Frame1);
    txtCustomNomer->setObjectName(QStringLiteral("txtCustomNomer"));
    txtCustomNomer->setAccessibleName(QStringLiteral("Customer:Job"));
    txtCustomNomer->setReadOnly(true);
    cmdCustomer = new QPushButton(QStringLiteral("..."), Frame1);
    cmdCustomer->setObjectName(QStringLiteral("cmdCustomer"));
    cmdCustomer->setToolTip(QStringLiteral("View customers list"));
    cmdCustomer->setAccessibleName(QStringLiteral("View customers list"));
    Command1 = new QPushButton(QStringLiteral("..."), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAccessibleName(QStringLiteral("Choose the date"));
    // Puts a label at (row, column), and its field (stretched) with an optional button at column +
    // 1, making the label its buddy. For example, pair(1, 2, 3, txtFields[3], Command1) puts
    // "Date" in row 1, column 2, and the date box with "..." in column 3.
    auto pair = [grid, this](int row, int column, int label, QWidget *field, QWidget *button = nullptr) {
        grid->addWidget(lblLabels[label], row, column);
        auto *cell = new QHBoxLayout;
        cell->addWidget(field, 1);
        if (button)
            cell->addWidget(button);
        grid->addLayout(cell, row, column + 1);
        lblLabels[label]->setBuddy(field);
    };
    // The title spans all four columns; columns 1 and 3, holding the fields, take the spare width.
    grid->addWidget(lblLabels[51], 0, 0, 1, 4);
    pair(1, 0, 1, txtFields[1]);
    pair(1, 2, 3, txtFields[3], Command1);
    pair(2, 0, 9, cmbDepartment);
    pair(2, 2, 2, cmbWarehouse);
    pair(3, 0, 60, txtCustomNomer, cmdCustomer);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void frmAdjust::buildBottom()
{
    Frame4 = new QFrame(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *grid = new QGridLayout(Frame4);
    grid->setContentsMargins(4, 2, 4, 2);
    // The memo spans columns 1 to 3. The total sits below it, with Save and Close beside it.
    grid->addWidget(lblLabels[22], 0, 0);
    grid->addWidget(txtFields[21], 0, 1, 1, 3);
    lblLabels[22]->setBuddy(txtFields[21]);
    grid->addWidget(lblLabels[13], 1, 0);
    grid->addWidget(txtFields[13], 1, 1);
    lblLabels[13]->setBuddy(txtFields[13]);
    // Whether Save is enabled is the window's only changed flag: see isChanged() and SetChanged().
    cmdUpdate = new QPushButton(QStringLiteral("&Save"), Frame4);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), Frame4);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    grid->addWidget(cmdUpdate, 1, 2);
    grid->addWidget(cmdClose, 1, 3);
    grid->setColumnStretch(1, 1);
}

void frmAdjust::connectHandlers()
{
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &frmAdjust::cmdClose_Click);
    connect(cmdCustomer, &QPushButton::clicked, this, &frmAdjust::cmdCustomer_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAdjust::Command1_Click);
    // activated fires only on the user's choice, not on setCurrentIndex(), so restoreCombo() and
    // the combos' filling never reload the rows.
    connect(cmbWarehouse, &QComboBox::activated, this, &frmAdjust::cmbWarehouse_Click);
    connect(cmbDepartment, &QComboBox::activated, this, &frmAdjust::cmbDepartment_Click);
    // While a load fills the boxes, mbLoaded is false and nothing counts as changed.
    connect(m_binder.get(), &grid::FieldBinder::controlChanged, this, [this] {
        if (mbLoaded)
            SetChanged(true);
    });
    // Each committed cell recomputes the differences and the total.
    connect(m_rows, &grid::RecordsetModel::cellCommitted, this, [this] {
        RecalcAdjustment();
        SetChanged(true);
    });
    // The read-only date box opens the calendar on a double-click or a picker key (see
    // eventFilter()).
    txtFields[3]->installEventFilter(this);
}

bool frmAdjust::isChanged() const
{
    return cmdUpdate->isEnabled();
}

void frmAdjust::SetChanged(bool changed)
{
    cmdUpdate->setEnabled(changed);
}

}  // namespace tiz::documents
