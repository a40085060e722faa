/*
 * Builds the customer or vendor dialog: three tabs whose boxes are laid out from custDetBoxes(),
 * bound through a FieldBinder to the party row. load must run before the dialog is shown. It picks
 * the mode from pbRegim, opens the record, binds the boxes, fills the type and template combos,
 * and sets the job controls. After loading, edits through the binder, the check box, the parent
 * box or the comments enable OK through markChanged. Double-clicking a box or the comments opens
 * its text as a link.
 */
#include "masterdata/party/custdet.h"

#include "core/windows/placement/ordinarywindow.h"
#include "core/windows/keys/entermoveson.h"
#include "core/windows/placement/scrollingpart.h"
#include "core/windows/textboxtabs.h"
#include "controls/statusline.h"
#include "core/files/helpcontents.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/windows/applymainfont.h"
#include "core/windows/dialogs/messages.h"
#include "masterdata/party/custdetboxes.h"
#include "platform/db/connection.h"
#include "platform/grid/fieldbinder.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tiz::masterdata {

namespace {

// The combo index is JobStatus minus 1, so this order must match the stored numbers. JobStatus 1
// selects "None", and 0 selects nothing.
const char *const kJobStatuses[] = {"None", "Pending", "Awarded", "In progress", "Closed", "Not awarded"};

// The low byte is red, the next is green and the third is blue, so 0x0000FF gives pure red and
// 0xFF0000 gives pure blue.
QColor fromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, no button becomes the default that Enter would press, which leaves
    // Enter free to move between boxes.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CustDet::CustDet(db::Connection &connection, QWidget *parent) : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("CustDet"));
    tiz::core::OrdinaryWindow::apply(*this);
    setWindowTitle(QStringLiteral("Customer"));
    // The binder is created before buildControls, which connects to its controlChanged signal.
    m_binder = new grid::FieldBinder(this);
    buildControls();
    // Enter in a box moves on; only OK stores the customer.
    tiz::core::EnterMovesOn::install(*this);
}

CustDet::~CustDet()
{
    // The binder watches the rowset: let go of it before the rowset goes.
    m_binder->setRecordset(nullptr);
}

QLineEdit *CustDet::box(const QString &objectName) const
{
    return m_boxes.value(objectName);
}

QLineEdit *CustDet::addBox(const CustDetBox &spec, QGridLayout *grid, int row, int column)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(spec.control));
    // The dialog filters each box's events, so that a double-click can open the box's text as a
    // link.
    edit->installEventFilter(this);
    m_boxes.insert(edit->objectName(), edit);
    const QString caption = QString::fromLatin1(spec.caption);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        // The name caption is kept so that applyJobRule can switch it between the job name and the
        // party name.
        if (edit->objectName() == QLatin1String("txtName"))
            lblName = label;
    } else {
        // A box without a caption, such as a second address line, gets an accessible name instead
        // of a label.
        edit->setAccessibleName(QStringLiteral("Address line"));
    }
    grid->addWidget(edit, row, column + 1);
    if (spec.date) {
        auto *calendar = button(this, "cmdCalendar", QStringLiteral("..."));
        // Each calendar button is named after its data column, so the names stay distinct. The
        // click handler receives the target box's name.
        calendar->setObjectName(QStringLiteral("cmdCalendar_") + QString::fromLatin1(spec.column));
        calendar->setAccessibleName(QStringLiteral("Choose ") + caption);
        const QString target = edit->objectName();
        connect(calendar, &QPushButton::clicked, this, [this, target] { cmdCalendar_Click(target); });
        m_calendarButtons.insert(target, calendar);
        grid->addWidget(calendar, row, column + 2);
    }
    return edit;
}

QWidget *CustDet::buildMain()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    int row = 0;
    // The Main-section boxes take one grid row each, in the order custDetBoxes() lists them. The
    // discount box gets a "%" label after it.
    for (const CustDetBox &spec : custDetBoxes()) {
        if (spec.section != CustDetBox::Section::Main)
            continue;
        addBox(spec, grid, row, 0);
        if (QString::fromLatin1(spec.control) == QLatin1String("txtDiscount"))
            grid->addWidget(new QLabel(QStringLiteral("%"), page), row, 2);
        ++row;
    }
    cboType = new QComboBox(page);
    cboType->setObjectName(QStringLiteral("cboType"));
    auto *typeLabel = new QLabel(QStringLiteral("Type:"), page);
    typeLabel->setBuddy(cboType);
    cmdEditType = button(page, "cmdEditType", QStringLiteral("..."));
    cmdEditType->setAccessibleName(QStringLiteral("Edit type"));
    grid->addWidget(typeLabel, row, 0);
    grid->addWidget(cboType, row, 1);
    grid->addWidget(cmdEditType, row++, 2);

    cboTemplate = new QComboBox(page);
    cboTemplate->setObjectName(QStringLiteral("cboTemplate"));
    cboTemplate->setAccessibleName(QStringLiteral("Label template"));
    cmdLabelTemplate = button(page, "cmdLabelTemplate", QStringLiteral("Label Template"));
    grid->addWidget(cmdLabelTemplate, row, 0);
    grid->addWidget(cboTemplate, row++, 1);

    chkInactive = new QCheckBox(QStringLiteral("Inactive"), page);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    grid->addWidget(chkInactive, row++, 1);

    txtComments = new QPlainTextEdit(page);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    // Mouse events reach a plain text edit's viewport, not the edit itself, so the viewport is the
    // one filtered.
    txtComments->viewport()->installEventFilter(this);
    tiz::core::TextBoxTabs::install(txtComments);
    auto *commentsLabel = new QLabel(QStringLiteral("Comments:"), page);
    commentsLabel->setBuddy(txtComments);
    grid->addWidget(commentsLabel, row, 0);
    grid->addWidget(txtComments, row++, 1, 1, 2);
    return page;
}

QWidget *CustDet::buildAddresses()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    QGroupBox *frames[2] = {new QGroupBox(QStringLiteral("Billing Address"), page),
                            new QGroupBox(QStringLiteral("Shipping Address"), page)};
    QGridLayout *grids[2] = {new QGridLayout(frames[0]), new QGridLayout(frames[1])};
    int rows[2] = {0, 0};
    // A Billing box goes to the left frame and a Shipping box to the right. Boxes of any other
    // section are placed elsewhere.
    for (const CustDetBox &spec : custDetBoxes()) {
        const int side = spec.section == CustDetBox::Section::Billing    ? 0
                         : spec.section == CustDetBox::Section::Shipping ? 1
                                                                         : -1;
        if (side >= 0)
            addBox(spec, grids[side], rows[side]++, 0);
    }
    cmdCopyAddress = button(page, "cmdCopyAddress", QStringLiteral("=>"));
    cmdCopyAddress->setAccessibleName(QStringLiteral("Copy the billing address to the shipping address"));
    layout->addWidget(frames[0]);
    layout->addWidget(cmdCopyAddress);
    layout->addWidget(frames[1]);
    return page;
}

QWidget *CustDet::buildJob()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QGridLayout;
    chkJob = new QCheckBox(QStringLiteral("Job"), page);
    chkJob->setObjectName(QStringLiteral("chkJob"));
    lblParent = new QLabel(QStringLiteral("Parent Customer"), page);
    txtParent = new QLineEdit(page);
    txtParent->setObjectName(QStringLiteral("txtParent"));
    lblParent->setBuddy(txtParent);
    cmdParent = button(page, "cmdParent", QStringLiteral("..."));
    cmdParent->setAccessibleName(QStringLiteral("Choose the parent"));
    top->addWidget(chkJob, 0, 0);
    top->addWidget(lblParent, 1, 0);
    top->addWidget(txtParent, 1, 1);
    top->addWidget(cmdParent, 1, 2);
    layout->addLayout(top);

    frmJob = new QFrame(page);
    frmJob->setObjectName(QStringLiteral("frmJob"));
    auto *grid = new QGridLayout(frmJob);
    int row = 0;
    cboJobStatus = new QComboBox(frmJob);
    cboJobStatus->setObjectName(QStringLiteral("cboJobStatus"));
    for (const char *status : kJobStatuses)
        cboJobStatus->addItem(QString::fromLatin1(status));
    auto *statusLabel = new QLabel(QStringLiteral("Job Status"), frmJob);
    statusLabel->setBuddy(cboJobStatus);
    grid->addWidget(statusLabel, row, 0);
    grid->addWidget(cboJobStatus, row++, 1);
    for (const CustDetBox &spec : custDetBoxes())
        if (spec.section == CustDetBox::Section::Job)
            addBox(spec, grid, row++, 0);
    layout->addWidget(frmJob);
    layout->addStretch();
    return page;
}

void CustDet::buildControls()
{
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabMain"));
    tabs->addTab(buildMain(), QStringLiteral("General"));
    tabs->addTab(buildAddresses(), QStringLiteral("Addresses"));
    tabs->addTab(buildJob(), QStringLiteral("Job"));

    cmdOK = button(this, "cmdOK", QStringLiteral("&OK"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdHelp = button(this, "cmdHelp", QStringLiteral("&Help"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("&Print"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    StatusLine1 = new StatusLine(this);
    StatusLine1->setObjectName(QStringLiteral("StatusLine1"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new tiz::core::ScrollingPart(tabs, Qt::Horizontal | Qt::Vertical, this));
    layout->addLayout(buttons);
    layout->addWidget(StatusLine1);

    connect(cmdOK, &QPushButton::clicked, this, &CustDet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CustDet::cmdCancel_Click);
    // Help is opened by the window title, which load changes to the mode's caption.
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { tiz::core::openHelp(windowTitle()); });
    connect(cmdPrint, &QPushButton::clicked, this, &CustDet::cmdPrint_Click);
    connect(cmdLabelTemplate, &QPushButton::clicked, this, &CustDet::cmdLabelTemplate_Click);
    connect(cmdCopyAddress, &QPushButton::clicked, this, &CustDet::cmdCopyAddress_Click);
    connect(cmdEditType, &QPushButton::clicked, this, &CustDet::cmdEditType_Click);
    connect(cmdParent, &QPushButton::clicked, this, &CustDet::cmdParent_Click);
    connect(cboType, &QComboBox::activated, this, &CustDet::cboType_Click);
    connect(cboJobStatus, &QComboBox::activated, this, &CustDet::cboJobStatus_Click);
    connect(cboTemplate, &QComboBox::activated, this, &CustDet::cboTemplate_Click);
    connect(chkJob, &QCheckBox::clicked, this, &CustDet::chkJob_Click);
    connect(chkInactive, &QCheckBox::clicked, this, &CustDet::markChanged);
    connect(txtParent, &QLineEdit::textEdited, this, &CustDet::markChanged);
    // textChanged also fires when load fills the box, so a change counts only after loading has
    // finished.
    connect(txtComments, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loaded)
            markChanged();
    });
    connect(m_binder, &grid::FieldBinder::controlChanged, this, &CustDet::markChanged);
    // The company name is trimmed when editing ends, and only when trimming changes it.
    if (QLineEdit *company = box(QStringLiteral("txtCompanyName")))
        connect(company, &QLineEdit::editingFinished, company, [company] {
            if (company->text() != company->text().trimmed())
                company->setText(company->text().trimmed());
        });
}

bool CustDet::load()
{
    m_loaded = false;
    m_mode = findPartyMode(pbRegim);
    // An unknown pbRegim leaves the dialog unloaded.
    if (!m_mode)
        return false;
    setWindowTitle(QString::fromLatin1(m_mode->windowCaption));
    // A backColour of 0 keeps the default palette; any other value is read as BGR and fills the
    // window.
    if (m_mode->backColour != 0) {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, fromBgr(m_mode->backColour));
        setPalette(colours);
        setAutoFillBackground(true);
    }
    m_record = std::make_unique<PartyRecord>(m_connection, *m_mode);
    if (!m_record->open(pbInvKey, pbNew)) {
        Module1::ShowErrorList(m_connection.errors());
        return false;
    }
    // pbNew is taken from the record after opening, so the record decides whether the party is
    // new.
    pbNew = m_record->isNew();
    bindBoxes();
    fillTypes();
    const Value parent = m_record->rows().value(QStringLiteral("Parent"));
    m_parentKey = std::int32_t(Module1::NumOrZero(parent));
    const auto parentName = m_record->fullNameOf(m_parentKey);
    // When the parent's name cannot be read, the errors are shown and the parent box is left
    // empty.
    if (!parentName)
        Module1::ShowErrorList(m_connection.errors());
    txtParent->setText(parentName.value_or(QString()));
    lblParent->setText(QStringLiteral("Parent ") + m_mode->regimText());
    // With JobStatus 0 or missing, the index is -1 and no status is selected.
    cboJobStatus->setCurrentIndex(int(Module1::NumOrZero(m_record->rows().value(QStringLiteral("JobStatus")))) - 1);
    fillTemplates();
    txtComments->setPlainText(Module1::FieldText(m_record->rows().value(QStringLiteral("Comments"))).toText());
    // The party counts as a job exactly when it has a parent key above 0.
    chkJob->setChecked(m_parentKey > 0);
    applyJobRule();
    StatusLine1->setStext(pbNew ? QStringLiteral("Nem client") : QStringLiteral("Edit client information"));
    pbNeedSave = false;
    // Loading leaves nothing to save: the save flag is cleared and OK is disabled.
    cmdOK->setEnabled(false);
    Module1::ApplyMainFont(this);
    // Sized for its controls in the user's font before it first shows:
    // opened without a size of its own, a window is shown at two thirds of
    // the screen at most, and the tabs would scroll on a screen with room for
    // them all. The screen's fit bounds this size to the room there is; a
    // window already shown keeps the size the user gave it.
    if (!isVisible())
        resize(sizeHint());
    m_loaded = true;
    return true;
}

void CustDet::bindBoxes()
{
    m_binder->setRecordset(&m_record->rows());
    for (const CustDetBox &spec : custDetBoxes()) {
        // A box spec with no column is bound to the column named for the current mode.
        const QString column = spec.column ? QString::fromLatin1(spec.column) : m_mode->name();
        m_binder->bind(box(QString::fromLatin1(spec.control)), column);
    }
    m_binder->bind(chkInactive, QStringLiteral("Hold"));
    m_binder->load();
}

void CustDet::fillTypes()
{
    // Only the "Vendor" mode fills vendor types; every other mode fills customer types.
    const bool vendor = m_mode->regimText() == QLatin1String("Vendor");
    const bool filled = vendor ? Module1::FillVendorTypeCombo(m_connection, cboType)
                               : Module1::FillCustomerTypeCombo(m_connection, cboType);
    if (!filled)
        Module1::ShowErrorList(m_connection.errors());
    Module1::SelectComboItem(cboType, fieldKey(QStringLiteral("CustomerType")));
}

void CustDet::fillTemplates()
{
    if (!Module1::FillTemplateCombo(m_connection, cboTemplate, m_mode->regimText())) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    const int chosen = Module1::SelectComboItem(cboTemplate, fieldKey(QStringLiteral("TemplateKey")));
    // When the stored template is not in the list and the list has more than two entries, the
    // third entry is chosen and its key is written to the row.
    if (chosen < 0 && cboTemplate->count() > 2) {
        cboTemplate->setCurrentIndex(2);
        setField(QStringLiteral("TemplateKey"), Value(cboTemplate->itemData(2).toInt()));
    }
}

void CustDet::applyJobRule()
{
    const bool job = chkJob->isChecked();
    txtParent->setEnabled(job);
    cmdParent->setEnabled(job);
    lblParent->setEnabled(job);
    frmJob->setVisible(job);
    // A job's name caption reads "Job Name"; otherwise the caption names the mode, for example
    // "Vendor Name".
    lblName->setText(job ? QStringLiteral("Job Name") : m_mode->regimText() + QStringLiteral(" Name"));
}

std::int32_t CustDet::fieldKey(const QString &field) const
{
    // A missing or non-numeric value gives key 0.
    return std::int32_t(Module1::NumOrZero(m_record->rows().value(field)));
}

void CustDet::setField(const QString &field, const Value &value)
{
    m_record->rows().setValue(field, value);
}

void CustDet::markChanged()
{
    cmdOK->setEnabled(true);
}

bool CustDet::showModal()
{
    tiz::ui::execModal(*this);
    // The result is the save flag as it stands after the dialog closes, not the dialog's exec
    // result.
    return pbNeedSave;
}

void CustDet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The name box takes focus on every show, including the first.
    nameBox()->setFocus();
}

bool CustDet::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click is acted on but still passed to the dialog's base filter, so the watched
    // control handles it too.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            openLink(edit->text());
        else if (watched == txtComments->viewport())
            openLink(txtComments->toPlainText());
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tiz::masterdata
