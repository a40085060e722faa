/*
 * Edits the point-of-sale options kept under section "POS" of the main settings file. build lays
 * the boxes out in a form. Form_Load fills the template, customer, location and group boxes from
 * the database, then sets the checks and number fields from the stored values and turns the Filter
 * button green when the stored product filter has a condition. OK validates the three number
 * fields and writes every key. Font and adding a template act at once, outside OK and Cancel.
 * mLoaded keeps the add-new handler quiet while Form_Load refills the boxes.
 */
#include "documents/pos/frmposoption.h"

#include "core/connection/database.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "core/settings/localecharset.h"
#include "core/settings/modini.h"
#include "documents/pos/posoptions.h"
#include "lists/filter/filter.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "templates/designer/opentemplatedesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::documents {

frmPOSOption::frmPOSOption(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("frmPOSOption"));
    setWindowTitle(QStringLiteral("POS Options"));
    build();
}

void frmPOSOption::build()
{
    auto *form = new QFormLayout;
    // Each helper creates a widget, gives it the member's name as its object name and the caption
    // as its accessible name, then adds one form row.
    auto combo = [this, form](QComboBox *&box, const char *name, const char *caption, bool editable) {
        box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(QLatin1String(caption));
        box->setEditable(editable);
        form->addRow(QLatin1String(caption), box);
    };
    auto check = [this, form](QCheckBox *&box, const char *name, const char *caption) {
        box = new QCheckBox(QLatin1String(caption), this);
        box->setObjectName(QLatin1String(name));
        form->addRow(box);
    };
    auto text = [this, form](QLineEdit *&box, const char *name, const char *caption) {
        box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(QLatin1String(caption));
        form->addRow(QLatin1String(caption), box);
    };
    combo(cmbTemplate, "cmbTemplate", "Template for Receipt", false);
    combo(cmbCustomer, "cmbCustomer", "Default Customer", false);
    combo(cmbWarehouse, "cmbWarehouse", "Location of items", false);
    // Only the group box is editable, so a group not yet in the list can be typed. Its text is
    // saved exactly as typed.
    combo(cmbGroup, "cmbGroup", "Group of receipts", true);
    check(chkPreview, "chkPreview", "Show Preview before Print");
    check(chkDiscount, "chkDiscount", "Show Discount");
    text(txtDiscount, "txtDiscount", "Discount %");
    text(txtAmount, "txtAmount", "Use Discount if amount higher than");
    check(chkTax, "chkTax", "Show Tax");
    text(txtTax, "txtTax", "Tax Rate %");
    check(chkInclTax, "chkInclTax", "Calculate tax as include");
    check(chkNavigation, "chkNavigation", "Increase navigation buttons");
    check(chkShowBarCode, "chkShowBarCode", "Show Bar Code");
    check(chkShowDepartment, "chkShowDepartment", "Show Department");
    check(chkShowDescription, "chkShowDescription", "Show Description");
    auto button = [this](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // The accessible name drops the mnemonic marker, so "&Filter" becomes "Filter".
        b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    };
    button(cmdFilter, "cmdFilter", QStringLiteral("&Filter"));
    button(cmdFont, "cmdFont", QStringLiteral("Font"));
    button(cmdEditTemplate, "cmdEditTemplate", QStringLiteral("Edit Template"));
    button(cmdOK, "cmdOK", QStringLiteral("&OK"));
    button(cmdCancel, "cmdCancel", QStringLiteral("&Cancel"));
    cmdOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { cmdFilter, cmdFont, cmdEditTemplate })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdFilter, &QPushButton::clicked, this, [this] { cmdFilter_Click(); });
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    connect(cmdEditTemplate, &QPushButton::clicked, this, [this] { cmdEditTemplate_Click(); });
    // activated fires on a user's choice. mLoaded blocks it during Form_Load. Entry 0 opens
    // addTemplate only when its text is Module1::kAddNew.
    connect(cmbTemplate, &QComboBox::activated, this, [this](int index) {
        if (mLoaded && index == 0 && cmbTemplate->itemText(0) == Module1::kAddNew)
            addTemplate();
    });
}

QString frmPOSOption::settingsPath() const
{
    // Every read and write in this dialog goes through this one path.
    return modINI::MainSettingsPath();
}

void frmPOSOption::markFilter(bool set)
{
    cmdFilter->setStyleSheet(set ? QStringLiteral("background-color: #00C000;") : QString());
}

bool frmPOSOption::Form_Load()
{
    mLoaded = false;
    // Checks and combo choices come from the parsed options. The three number fields instead show
    // the raw stored strings, with "0" when a key is missing.
    const PosOptions options = PosOptions::read(settingsPath());
    auto raw = [this](const char *key, const QString &fallback) {
        return modINI::GetProfileValue(settingsPath(), mSection, QLatin1String(key), fallback);
    };
    // The && chain skips the remaining fills after the first failure, while the Select calls still
    // run. Errors are shown once, and false returns before checks and texts are set.
    bool filled = Module1::FillGroupCombo(m_connection, core::EntryBox(cmbGroup), QStringLiteral("Invoice"), QString());
    cmbGroup->setEditText(options.Group);
    filled = filled && Module1::FillLocationCombo(m_connection, core::EntryBox(cmbWarehouse));
    Module1::SelectComboItem(cmbWarehouse, options.Warehouse);
    filled = filled && Module1::FillTemplateCombo(m_connection, cmbTemplate, QStringLiteral("SaleReceipt"));
    // The first two template entries are not templates: cmdOK_Click stores a key only from index 2
    // on. A stored template that matched nothing falls back to the first real template, when there
    // is one.
    if (Module1::SelectComboItem(cmbTemplate, options.Template) < 2 && cmbTemplate->count() > 2)
        cmbTemplate->setCurrentIndex(2);
    filled = filled && Module1::FillCustomerCombo(m_connection, core::EntryBox(cmbCustomer));
    Module1::SelectComboItem(cmbCustomer, options.Customer);
    if (!filled) {
        Module1::ShowConnectionErrors(m_connection);
        return false;
    }
    const std::pair<QCheckBox *, int> checks[] = {
        { chkPreview, options.Preview }, { chkDiscount, options.ShowDiscount }, { chkTax, options.ShowTax },
        { chkInclTax, options.InclTax }, { chkNavigation, options.Navigation },
        { chkShowBarCode, options.ShowBarCode }, { chkShowDepartment, options.ShowDepartment },
        { chkShowDescription, options.ShowDescription },
    };
    // Only a stored 1 checks a box. Any other value leaves it unchecked.
    for (auto [box, value] : checks)
        box->setChecked(value == 1);
    txtDiscount->setText(raw("Discount", QStringLiteral("0")));
    txtAmount->setText(raw("AmountDiscount", QStringLiteral("0")));
    txtTax->setText(raw("Tax", QStringLiteral("0")));
    Filter filter(this);
    filter.setConnection(&m_connection);
    filter.pbCurrent_Form = QStringLiteral("ProductListPOS");
    // Filter runs unseen, Form_Load then cmdOK_Click, to read back the stored condition. Any
    // failure along the way leaves the button unmarked.
    markFilter(filter.Form_Load() && filter.cmdOK_Click() && !filter.pbCondition.isEmpty());
    mLoaded = true;
    return true;
}

bool frmPOSOption::cmdOK_Click()
{
    // The first field that PosOptions::number refuses gets the focus with its text selected. No
    // key is written then.
    for (QLineEdit *box : { txtDiscount, txtAmount, txtTax })
        if (!PosOptions::number(box->text())) {
            ui::msgBox(QStringLiteral("Please enter a number."), ui::vbOKOnly | ui::vbExclamation);
            box->setFocus();
            box->selectAll();
            return false;
        }
    // From index 2 on, the entry's data is stored as a number. Below that, the fallback is stored:
    // 0 for template and customer, 1 for location. For example, location on index 1 stores "1".
    auto key = [](QComboBox *box, int none) {
        const int index = box->currentIndex();
        return index >= 2 ? QString::number(box->itemData(index).toInt()) : QString::number(none);
    };
    // Stored as "1" or "0", which Form_Load reads back through value == 1.
    auto flag = [](QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    const std::pair<const char *, QString> values[] = {
        { "Template", key(cmbTemplate, 0) },
        { "Customer", key(cmbCustomer, 0) },
        { "Warehouse", key(cmbWarehouse, 1) },
        { "Group", cmbGroup->currentText() },
        { "Preview", flag(chkPreview) },
        { "ShowDiscount", flag(chkDiscount) },
        { "Discount", txtDiscount->text() },
        { "AmountDiscount", txtAmount->text() },
        { "ShowTax", flag(chkTax) },
        { "Tax", txtTax->text() },
        { "InclTax", flag(chkInclTax) },
        { "Navigation", flag(chkNavigation) },
        { "ShowBarCode", flag(chkShowBarCode) },
        { "ShowDepartment", flag(chkShowDepartment) },
        { "ShowDescription", flag(chkShowDescription) },
    };
    // Keys are written one at a time. A failure stops at that key, leaves the earlier ones written
    // and keeps the dialog open.
    for (const auto &[name, value] : values) {
        QString error;
        if (!modINI::PutProfileValue(settingsPath(), mSection, QLatin1String(name), value, &error)) {
            ui::msgBox(error);
            return false;
        }
    }
    accept();
    return true;
}

void frmPOSOption::cmdFilter_Click()
{
    Filter filter(this);
    filter.setConnection(&m_connection);
    filter.pbCurrent_Form = QStringLiteral("ProductListPOS");
    // A condition set here only turns the button green. Nothing in this dialog clears the mark.
    if (filter.showModal() && !filter.pbCondition.isEmpty())
        markFilter(true);
}

void frmPOSOption::cmdFont_Click()
{
    const PosFont stored = PosFont::read(settingsPath());
    QFont initial(stored.name);
    // A stored size of 0 or less opens the chooser at 8 points.
    initial.setPointSizeF(stored.size > 0 ? stored.size : 8);
    initial.setBold(stored.bold);
    initial.setItalic(stored.italic);
    const std::optional<QFont> chosen = ui::responder().font(initial, QStringLiteral("Font"));
    if (!chosen)
        return;
    // The size is rounded to whole points, so 10.5 is stored as 11. Charset stays 1 when it was 1
    // and otherwise takes the locale's. The colour is written back unchanged. Bold and italic are
    // stored as "True" or "False", unlike the options' "1" or "0".
    const std::pair<const char *, QString> values[] = {
        { "FontName", chosen->family() },
        { "FontSize", QString::number(qRound(chosen->pointSizeF())) },
        { "FontCharset", QString::number(stored.charset == 1 ? 1 : Module1::LocaleCharset()) },
        { "ForeColor", QString::number(stored.foreColor) },
        { "FontBold", chosen->bold() ? QStringLiteral("True") : QStringLiteral("False") },
        { "FontItalic", chosen->italic() ? QStringLiteral("True") : QStringLiteral("False") },
    };
    // The font keys are written as soon as the font is chosen. Cancel on the dialog does not undo
    // them.
    for (const auto &[name, value] : values) {
        QString error;
        if (!modINI::PutProfileValue(settingsPath(), mSection, QLatin1String(name), value, &error)) {
            ui::msgBox(error, ui::vbOKOnly, QStringLiteral("Error Message"));
            return;
        }
    }
}

void frmPOSOption::cmdEditTemplate_Click()
{
    // Entries below index 2 are not templates, so there is nothing to open.
    if (cmbTemplate->currentIndex() < 2)
        return;
    templates::openTemplateDesigner(
        m_connection, templates::TemplateDesignerRequests::pointOfSale(cmbTemplate->currentData().toInt(), 1016), this);
}

void frmPOSOption::addTemplate()
{
    const QString typed = ui::inputBox(QStringLiteral("Enter name of the template"),
                                       QStringLiteral("New  Template for cash sale receipts"));
    // A name that is empty after trimming cancels the addition.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return;
    m_connection.clearErrors();
    const tiz::Value found = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Template WHERE TemplateName = ?"), { typed });
    // Failures are read from the connection's error list, which was cleared just before the count.
    if (!m_connection.errors().isEmpty()) {
        Module1::ShowConnectionErrors(m_connection);
        return;
    }
    // An existing template of that name refuses the addition before any row is inserted.
    if (found.toInteger() > 0) {
        ui::msgBox(QStringLiteral("This  Name is already in use.\r Please use another Name."), ui::vbOKOnly,
                   QStringLiteral("Customer Number"));
        return;
    }
    // The row is inserted as a SaleReceipt template, and then the box is refilled. A failure in
    // either step shows the connection's errors.
    if (!m_connection.execute(QStringLiteral("INSERT INTO Template (TemplateName, FormName) VALUES (?, ?)"),
                              { name, QStringLiteral("SaleReceipt") })
        || !Module1::FillTemplateCombo(m_connection, cmbTemplate, QStringLiteral("SaleReceipt"))) {
        Module1::ShowConnectionErrors(m_connection);
        return;
    }
    // The search for the new name starts at index 2, past the two entries that are not templates.
    for (int i = 2; i < cmbTemplate->count(); ++i)
        if (cmbTemplate->itemText(i) == name) {
            cmbTemplate->setCurrentIndex(i);
            break;
        }
}

}  // namespace tiz::documents
