/*
 * Provides the "Our Company" dialog, which edits one company row (the first by CompanyKey) in a
 * batch-optimistic recordset. load reads the row, or adds a new one, and stores blank version,
 * SMTP and email columns at once. It then fills the QuickBooks lists and binds text and check
 * boxes through FieldBinder; password, comments, decimals and QuickBooks choices are copied by
 * hand. Save commits the binder, writes those unbound values, then updates the row and location
 * 1's name in one transaction, refusing fewer amount decimals while stored amounts hold more.
 * m_loading keeps load's own control updates from marking the form changed.
 */
#include "admin/company.h"

#include "core/windows/placement/ordinarywindow.h"
#include "core/windows/keys/entermoveson.h"
#include "core/windows/placement/scrollingpart.h"
#include "core/windows/textboxtabs.h"
#include "controls/statusline.h"
#include "core/company/mailpassword.h"
#include "core/files/helpcontents.h"
#include "core/connection/companysettings.h"
#include "core/settings/globals.h"
#include "core/settings/modreg.h"
#include "core/quickbooks/quickbooksitems.h"
#include "core/values/fieldvalues.h"
#include "core/work/interruptiblestep.h"
#include "core/work/workprogress.h"
#include "core/windows/placement/maincaption.h"
#include "core/windows/dialogs/messages.h"
#include "core/windows/waitcursor.h"
#include "db/schemaversion.h"
#include "db/views/locationname.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/grid/fieldbinder.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using tiz::Value;

namespace {

// Address lines are numbered 1 to 5, giving columns BillingAddress1..5 and ShippAddress1..5.
constexpr int kAddressLines = 5;

QString text(const Value &value)
{
    return Module1::FieldText(value).toText();
}

// Reads a string from the current user's mail-account registry key; it is the default for the SMTP
// server and sender address.
QString registryText(const QString &valueName)
{
    return text(modReg::GetRegString(
        modReg::RegistryRoot::CurrentUser, modReg::kMailAccountKey, valueName));
}

QString billing(int line)
{
    // For example, billing(3) gives "BillingAddress3".
    return QStringLiteral("BillingAddress%1").arg(line);
}

QString shipping(int line)
{
    // The column prefix is spelled "ShippAddress", which must match the table.
    return QStringLiteral("ShippAddress%1").arg(line);
}

QPushButton *button(const QString &caption, const char *name)
{
    auto *push = new QPushButton(caption);
    push->setObjectName(QString::fromLatin1(name));
    return push;
}

QComboBox *decimalsList(const char *name)
{
    auto *list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    // Item data equals the digit count, so findData(digits) on load and currentData() on save map
    // a column value to and from an entry.
    for (int digits = 0; digits <= 9; ++digits)
        list->addItem(QString::number(digits), digits);
    return list;
}

// The company's QuickBooks item settings and the list choosing each.
struct QuickBooksItemList
{
    const tiz::core::HeaderMoneyItemSetting &setting;
    // A pointer to the Company member holding the list, so one table can build, fill and write
    // every list.
    QComboBox *Company::*list;
    const char *name;
    const char *caption;
};

// Drives buildQuickBooksItems, fillQuickBooksItems and writeUnboundValues; each entry needs a
// matching QComboBox member of Company.
const QuickBooksItemList kQuickBooksItemLists[] = {
    { tiz::core::kShippingItemSetting, &Company::cboQbShippingItem, "cboQbShippingItem",
        "Item for an invoice's shipping:" },
    { tiz::core::kDiscountItemSetting, &Company::cboQbDiscountItem, "cboQbDiscountItem",
        "Item for a header discount:" },
};

} // namespace

Company::Company(tiz::db::Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("Company"));
    tiz::core::OrdinaryWindow::apply(*this);
    setWindowTitle(QStringLiteral("Our Company"));
    setModal(true);
    // The binder exists before the controls are built and connected; no data is read until load().
    m_binder = new tiz::grid::FieldBinder(this);
    buildControls();
    connectControls();
    // Enter in a box moves on; only Save stores the company.
    tiz::core::EnterMovesOn::install(*this);
}

Company::~Company() = default;

void Company::buildControls()
{
    StatusBar1 = new StatusLine;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setStext(QStringLiteral("Edit information of your company "));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildButtonStrip());
    // The boxes scroll where the user makes the window shorter than they are.
    layout->addWidget(new tiz::core::ScrollingPart(buildFrame(), Qt::Vertical, this), 1);
    layout->addWidget(StatusBar1);
}

QWidget *Company::buildButtonStrip()
{
    auto *strip = new QWidget;
    cmdSave = button(QStringLiteral("&Save"), "cmdSave");
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel");
    cmdHelp = button(QString(), "cmdHelp");
    cmdHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    cmdHelp->setToolTip(QStringLiteral("Help"));
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cmdSave);
    row->addWidget(cmdCancel);
    row->addWidget(cmdHelp);
    row->addStretch();
    return strip;
}

QWidget *Company::buildFrame()
{
    auto *frame = new QGroupBox;
    auto *grid = new QGridLayout(frame);
    // Every box made here is recorded in m_textBoxes under its column, and bindControls binds each
    // entry to the column of the same name.
    auto addText = [this](QFormLayout *form, const QString &caption, const QString &column) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("txt") + column);
        auto *label = new QLabel(caption);
        label->setBuddy(edit);
        form->addRow(label, edit);
        m_textBoxes.insert(column, edit);
        return edit;
    };
    auto *top = new QFormLayout;
    addText(top, QStringLiteral("Company Name:"), QStringLiteral("CompanyName"));
    grid->addLayout(top, 0, 0, 1, 3);

    auto *billingForm = new QFormLayout;
    auto *shippingForm = new QFormLayout;
    billingForm->addRow(new QLabel(QStringLiteral("Billing Address:")));
    shippingForm->addRow(new QLabel(QStringLiteral("Shipp Address:")));
    // The lines have no label of their own: the heading names them.
    for (int line = 1; line <= kAddressLines; ++line) {
        addText(billingForm, QString(), billing(line))
            ->setAccessibleName(QStringLiteral("Billing Address line %1").arg(line));
        addText(shippingForm, QString(), shipping(line))
            ->setAccessibleName(QStringLiteral("Shipp Address line %1").arg(line));
    }
    cmdCopyAddress = button(QStringLiteral("=>"), "cmdCopyAddress");
    cmdCopyAddress->setAccessibleName(QStringLiteral("Copy the billing address"));
    grid->addLayout(billingForm, 1, 0);
    grid->addWidget(cmdCopyAddress, 1, 1, Qt::AlignCenter);
    grid->addLayout(shippingForm, 1, 2);

    auto *contact = new QFormLayout;
    addText(contact, QStringLiteral("Phone1:"), QStringLiteral("Phone1"));
    addText(contact, QStringLiteral("Phone2:"), QStringLiteral("Phone2"));
    addText(contact, QStringLiteral("Company Email:"), QStringLiteral("Email"));
    addText(contact, QStringLiteral("Outgoing Mail Server(SMTP)"), QStringLiteral("SMTP"));
    chkDefaultEmail = new QCheckBox(QStringLiteral("Use authentication"));
    chkDefaultEmail->setObjectName(QStringLiteral("chkDefaultEmail"));
    contact->addRow(chkDefaultEmail);
    // This user-name box is bound to the PaymentTerm column; enableMailLogin finds it by that
    // name.
    addText(contact, QStringLiteral("User name"), QStringLiteral("PaymentTerm"));
    txtMailPassword = new QLineEdit;
    // Not bound: its text goes to and from column Type through MailPassword's stored form.
    txtMailPassword->setObjectName(QStringLiteral("txtType"));
    txtMailPassword->setEchoMode(QLineEdit::Password);
    txtMailPassword->setMaxLength(120); // what the scrambled form leaves of the column
    contact->addRow(QStringLiteral("Password:"), txtMailPassword);
    grid->addLayout(contact, 2, 0);

    auto *digits = new QFormLayout;
    digits->addRow(new QLabel(QStringLiteral("Digit after decimal point:")));
    // Price decimals are kept in column BarCode, amount decimals in DataProvider.
    cboPriceDecimals = decimalsList("cboPriceDecimals");
    cboAmountDecimals = decimalsList("cboAmountDecimals");
    digits->addRow(QStringLiteral("Product Price:"), cboPriceDecimals);
    digits->addRow(QStringLiteral("Extention:"), cboAmountDecimals);
    chkTaxInv = new QCheckBox(QStringLiteral("Calculate Tax on Innvoice"));
    chkTaxInv->setObjectName(QStringLiteral("chkTaxInv"));
    chkTaxPO = new QCheckBox(QStringLiteral("Calculate Tax on POrders"));
    chkTaxPO->setObjectName(QStringLiteral("chkTaxPO"));
    // Though hidden, these check boxes are still bound, so their columns are loaded and written
    // back unchanged.
    chkTaxInv->hide();
    chkTaxPO->hide();
    digits->addRow(chkTaxInv);
    digits->addRow(chkTaxPO);
    cmdDefault = button(QStringLiteral("&Default"), "cmdDefault");
    cmdDefault->hide();
    digits->addRow(cmdDefault);
    grid->addLayout(digits, 2, 2);

    txtComments = new QPlainTextEdit;
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tiz::core::TextBoxTabs::install(txtComments);
    auto *comments = new QFormLayout;
    comments->addRow(QStringLiteral("Comments:"), txtComments);
    grid->addLayout(comments, 3, 0, 1, 3);
    grid->addWidget(buildQuickBooksItems(), 4, 0, 1, 3);
    return frame;
}

QWidget *Company::buildQuickBooksItems()
{
    auto *group = new QGroupBox(QStringLiteral("QuickBooks"));
    group->setObjectName(QStringLiteral("fraQuickBooks"));
    auto *form = new QFormLayout(group);
    for (const QuickBooksItemList &list : kQuickBooksItemLists) {
        auto *items = new QComboBox;
        items->setObjectName(QString::fromLatin1(list.name));
        auto *label = new QLabel(QString::fromLatin1(list.caption));
        label->setBuddy(items);
        items->setAccessibleName(label->text());
        form->addRow(label, items);
        // Stores the new list in the member the table names.
        this->*list.list = items;
    }
    return group;
}

// Each list offers QuickBooks' active items of its kind, by name and
// description, after the entry for none chosen (the first invoice that
// needs one asks); the company's choice is shown. A choice QuickBooks no
// longer holds active counts as none, as an invoice takes it.
bool Company::fillQuickBooksItems()
{
    for (const QuickBooksItemList &list : kQuickBooksItemLists) {
        QComboBox *items = this->*list.list;
        items->clear();
        // Entry 0 has empty data, which writeUnboundValues stores as null.
        items->addItem(QStringLiteral("(asked at the first invoice that needs it)"), QString());
        const std::optional<QList<tiz::core::QuickBooksItem>> held
            = tiz::core::quickBooksItemsOfKind(m_connection, list.setting.kind);
        // On a failed read this list keeps only the entry for none, later lists stay unfilled, and
        // load reports the connection's errors.
        if (!held)
            return false;
        for (const tiz::core::QuickBooksItem &item : *held)
            items->addItem(item.description.trimmed().isEmpty()
                               ? item.fullName
                               : QStringLiteral("%1: %2").arg(item.fullName, item.description.trimmed()),
                item.listId);
        const QString chosen = text(m_company.value(QString::fromLatin1(list.setting.column))).trimmed();
        // A chosen id missing from the list gives findData -1, so max(0, -1) shows entry 0.
        const int shown = chosen.isEmpty() ? 0 : std::max(0, items->findData(chosen));
        items->setCurrentIndex(shown);
        // The shown index lets writeUnboundValues tell a user's change from what load displayed.
        m_shownItems.insert(items, shown);
    }
    return true;
}

void Company::connectControls()
{
    connect(cmdSave, &QPushButton::clicked, this, &Company::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Company::reject);
    connect(cmdHelp, &QPushButton::clicked, this, &Company::cmdHelp_Click);
    connect(cmdCopyAddress, &QPushButton::clicked, this, &Company::cmdCopyAddress_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &Company::cmdDefault_Click);
    // Bound controls report edits through the binder; the unbound ones are connected directly
    // below.
    connect(m_binder, &tiz::grid::FieldBinder::controlChanged, this, &Company::changed);
    connect(chkDefaultEmail, &QCheckBox::stateChanged, this, &Company::enableMailLogin);
    for (QComboBox *list : { cboPriceDecimals, cboAmountDecimals, cboQbShippingItem, cboQbDiscountItem })
        connect(list, &QComboBox::currentIndexChanged, this, &Company::changed);
    // textEdited fires only on user edits, not on load's setText.
    connect(txtMailPassword, &QLineEdit::textEdited, this, &Company::changed);
    connect(txtComments, &QPlainTextEdit::textChanged, this, &Company::changed);
}

bool Company::load()
{
    m_loading = true;
    // Each step runs only if the previous one succeeded; the connection's errors are shown once
    // for whichever failed.
    const bool loaded = readRow() && completeRow() && fillQuickBooksItems();
    if (!loaded)
        tiz::ui::msgBox(tiz::errorDescriptions(m_connection.errors()));
    // Controls are bound and filled whenever a row is current, even after a failed step, so the
    // user still sees what was read.
    if (m_company.isOpen() && !m_company.isEOF()) {
        Module1::SetMainCaption(Module1::gAppTitle + QStringLiteral(": ")
            + text(m_company.value(QStringLiteral("CompanyName"))));
        bindControls();
        showUnboundValues();
    }
    enableMailLogin();
    m_loading = false;
    // Cleared after loading, and Save stays disabled until the user changes something.
    pbNeedSave = false;
    cmdSave->setEnabled(false);
    // Sized for all its boxes before it first shows: opened without a size
    // of its own, a window is shown at two thirds of the screen at most, and
    // the boxes would scroll on a screen with room for them. The screen's fit
    // bounds this size to the room there is.
    if (!isVisible())
        resize(sizeHint());
    return loaded;
}

bool Company::readRow()
{
    // Batch-optimistic: edits stay in the recordset until updateBatch sends them.
    if (!m_company.open(m_connection, QStringLiteral("SELECT * FROM Company ORDER BY CompanyKey"),
            {}, tiz::db::LockType::BatchOptimistic))
        return false;
    // Names the table and key column that updateBatch writes to.
    m_company.setUpdateTarget(QStringLiteral("Company"), QStringLiteral("CompanyKey"));
    if (m_company.recordCount() > 0)
        return true;
    // A new row, stored only by "&Save"; the other columns take their
    // defaults (0 for numbers and flags).
    return m_company.addNew() && m_company.setValue(QStringLiteral("CompanyNomer"), Value("01"))
        && m_company.setValue(QStringLiteral("BarCode"), Value(2))
        && m_company.setValue(QStringLiteral("DataProvider"), Value(2))
        && m_company.setValue(QStringLiteral("SMTP"), Value(registryText(modReg::kSmtpServerValue)))
        && m_company.setValue(
            QStringLiteral("Email"), Value(registryText(modReg::kSmtpEmailValue)));
}

// A stored row with a blank version, mail server or sender address is
// completed and stored at once, whatever the form does afterwards. The
// decimals are left as stored.
bool Company::completeRow()
{
    // A newly added row is left for Save to store.
    if (m_company.editMode() == tiz::db::EditMode::Add)
        return true;
    const auto blank = [this](const char *column) {
        return text(m_company.value(QString::fromLatin1(column))).trimmed().isEmpty();
    };
    bool completed = true;
    if (blank("TaxHead"))
        completed &= m_company.setValue(QStringLiteral("TaxHead"),
            Value(tiz::schema::SchemaVersion::current().toText()));
    if (blank("SMTP"))
        completed &= m_company.setValue(
            QStringLiteral("SMTP"), Value(registryText(modReg::kSmtpServerValue)));
    if (blank("Email"))
        completed &= m_company.setValue(
            QStringLiteral("Email"), Value(registryText(modReg::kSmtpEmailValue)));
    // Any failed setValue leaves completed false; updateBatch runs only when a column was actually
    // filled in.
    if (!completed || (m_company.hasPendingChanges() && !m_company.updateBatch()))
        return false;
    // The globals take the stored values so mail works before Save.
    Module1::gCompanyEmail = text(m_company.value(QStringLiteral("Email")));
    Module1::gSmtpServer = text(m_company.value(QStringLiteral("SMTP")));
    return true;
}

void Company::bindControls()
{
    m_binder->setRecordset(&m_company);
    for (auto it = m_textBoxes.cbegin(); it != m_textBoxes.cend(); ++it)
        m_binder->bind(it.value(), it.key());
    m_binder->bind(chkDefaultEmail, QStringLiteral("DefaultEmail"));
    m_binder->bind(chkTaxInv, QStringLiteral("TaxInv"));
    m_binder->bind(chkTaxPO, QStringLiteral("TaxPO"));
    // Loads every bound control only after all binds are in place.
    m_binder->load();
}

void Company::showUnboundValues()
{
    txtComments->setPlainText(text(m_company.value(QStringLiteral("Comments"))));
    txtMailPassword->setText(
        tiz::core::MailPassword::fromStored(text(m_company.value(QStringLiteral("Type")))));
    const auto showDigits = [this](QComboBox *list, const char *column) {
        const int digits = int(m_company.value(QString::fromLatin1(column)).toInteger());
        // A stored count outside 0..9 gives findData -1, leaving the list with no entry shown.
        list->setCurrentIndex(list->findData(digits));
    };
    showDigits(cboPriceDecimals, "BarCode");
    showDigits(cboAmountDecimals, "DataProvider");
}

void Company::enableMailLogin()
{
    const bool login = chkDefaultEmail->isChecked();
    textBox(QStringLiteral("PaymentTerm"))->setEnabled(login);
    txtMailPassword->setEnabled(login);
}

void Company::changed()
{
    if (m_loading)
        return;
    // Marks the form unsaved and enables Save; the caller sees pbNeedSave.
    pbNeedSave = true;
    cmdSave->setEnabled(true);
}

void Company::cmdCopyAddress_Click()
{
    // Commit first so the user's billing edits are in the row before copying; a failed commit
    // copies nothing.
    if (!m_binder->commit())
        return;
    for (int line = 1; line <= kAddressLines; ++line)
        m_company.setValue(shipping(line), m_company.value(billing(line)));
    // Redisplays the row in the bound boxes, so the copied shipping lines appear.
    m_binder->revert();
    changed();
}

void Company::cmdDefault_Click()
{
    if (!m_binder->commit())
        return;
    // Resets server and sender to the registry values, using the same commit-change-revert
    // sequence as the address copy.
    m_company.setValue(QStringLiteral("SMTP"), Value(registryText(modReg::kSmtpServerValue)));
    m_company.setValue(QStringLiteral("Email"), Value(registryText(modReg::kSmtpEmailValue)));
    m_binder->revert();
    changed();
}

// The controls the binder does not handle go into the row.
bool Company::writeUnboundValues()
{
    const std::optional<QString> password
        = tiz::core::MailPassword::toStored(txtMailPassword->text());
    // toStored gives no value when a character cannot be stored or the result is too long.
    if (!password) {
        tiz::ui::msgBox(QStringLiteral("The mail password holds a character that cannot be "
                                       "stored, or it is too long."));
        txtMailPassword->setFocus();
        return false;
    }
    const auto digits = [](QComboBox *list) { return Value(list->currentData().toInt()); };
    const QString comments = txtComments->toPlainText();
    // Only a list the user changed is written: one showing none for an item
    // QuickBooks made inactive leaves the company's choice as it is.
    for (const QuickBooksItemList &list : kQuickBooksItemLists) {
        const QComboBox *items = this->*list.list;
        // A list not changed since load is skipped; if an index was never recorded, the default
        // equals the current index, so that list is skipped too.
        if (items->currentIndex() == m_shownItems.value(items, items->currentIndex()))
            continue;
        // For example, shown 0 and now 2: entry 2's id is written; back to 0: skipped.
        const QString listId = items->currentData().toString();
        if (!m_company.setValue(QString::fromLatin1(list.setting.column),
                listId.isEmpty() ? Value::null() : Value(listId)))
            return false;
    }
    return m_company.setValue(QStringLiteral("Type"), Value(*password))
        && m_company.setValue(QStringLiteral("Comments"),
            comments.isEmpty() ? Value::null() : Value(comments))
        && m_company.setValue(QStringLiteral("BarCode"), digits(cboPriceDecimals))
        && m_company.setValue(QStringLiteral("DataProvider"), digits(cboAmountDecimals));
}

// The company row and the name of location 1, together or not at all.
// Fewer amount decimals are refused while a stored document or payment
// holds more places: what it billed or received is never rewritten.
bool Company::store()
{
    // Cleared so cmdSave_Click can tell a decimals refusal from a failed statement.
    m_refusal.clear();
    tiz::db::Transaction transaction(m_connection);
    const QString name = textBox(QStringLiteral("CompanyName"))->text();
    // The decimals check runs first inside the transaction, so the company row is held before
    // updateBatch; commit is last, reached only when every step succeeded.
    return transaction.isActive() && amountDecimalsMayChange() && m_company.updateBatch()
        && m_connection.execute(QStringLiteral("UPDATE Warehouse SET WarehouseName=?,FullName=? WHERE PKey=?"),
                                { Value(name), Value(tiz::LocationName::internalName()),
                                  Value(tiz::LocationName::kCompanyLocation) })
        && transaction.commit();
}

// Within the save's transaction, the company row held first: every save
// of a document or payment reads the amount decimals there and waits, so
// none stores amounts at the old places after the count. False, with
// m_refusal saying why, when fewer places are asked than stored amounts
// hold; false as well when a statement failed.
bool Company::amountDecimalsMayChange()
{
    if (m_company.editMode() == tiz::db::EditMode::Add)
        return true;
    // The column index is needed to read the value as originally loaded.
    const int column = m_company.fieldIndex(QStringLiteral("DataProvider"));
    const int decimals = int(m_company.value(QStringLiteral("DataProvider")).toInteger());
    const Value before = m_company.originalValue(column);
    // Unchanged decimals need no check; a null original goes on to read the stored value.
    if (before.isNumber() && before.toInteger() == decimals)
        return true;
    QString sql = QStringLiteral("SELECT DataProvider FROM Company WHERE CompanyKey = ?");
    // On Postgres FOR UPDATE holds the row until the transaction ends; other engines read it
    // without that clause.
    if (m_connection.engine() == tiz::db::Engine::Postgres)
        sql += QStringLiteral(" FOR UPDATE");
    tiz::db::Statement row = m_connection.prepare(sql, tiz::db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ m_company.value(QStringLiteral("CompanyKey")) }))
        return false;
    // With no row found, stored equals the asked count, and the change passes.
    const int stored = row.next() ? int(row.value(0).toInteger()) : decimals;
    if (row.failed())
        return false;
    // Releases the statement before the long count starts.
    row = tiz::db::Statement();
    // Keeping or raising the places is always allowed. For example, stored 4 and asked 2 goes on
    // to the count.
    if (decimals >= stored)
        return true;
    std::optional<tiz::core::AmountDecimalsLowering::Held> held;
    if (!countHeldPast(decimals, held)) {
        m_refusal = QStringLiteral("The count of the documents and payments was stopped. Nothing was saved: the "
                                   "amount decimals stay at %1.")
                        .arg(stored);
        return false;
    }
    // The count failed: m_refusal stays empty, so the connection's errors are shown instead.
    if (!held)
        return false;
    if (held->isEmpty())
        return true;
    m_refusal = tiz::core::AmountDecimalsLowering::refusal(*held, stored, decimals);
    return false;
}

// The count reads every stored document and payment, which may take a
// large company's server long: it is waited on as long as it takes (a busy
// server is not a silent one), in a window whose Stop ends the count's
// statement. False when stopped; `held` empty, with the reason on the
// connection, when the count failed.
bool Company::countHeldPast(int decimals, std::optional<tiz::core::AmountDecimalsLowering::Held> &held)
{
    // Lifts the connection's wait limit for as long as this object lives, that is, for the count.
    const tiz::db::Connection::UnlimitedWait unlimited(m_connection);
    WorkProgress progress({ QStringLiteral("frmDecimalsCount"), QStringLiteral("Our Company"),
                            QStringLiteral("Documents and payments counted"), QStringLiteral("Stop the count") },
                          this);
    // The callback fills `held` only if the step runs; the return value is false when the user
    // stops it.
    return InterruptibleStep::run(m_connection, progress,
                                  QStringLiteral("Counting the documents and payments holding amounts with more "
                                                 "than %1 decimal places.")
                                      .arg(decimals),
                                  [&] { held = tiz::core::AmountDecimalsLowering::heldPast(m_connection, decimals); });
}

void Company::takeGlobals()
{
    using namespace Module1;
    gCompanyName = text(m_company.value(QStringLiteral("CompanyName")));
    gCompanyEmail = text(m_company.value(QStringLiteral("Email")));
    gSmtpServer = text(m_company.value(QStringLiteral("SMTP")));
    gSmtpAuth = m_company.value(QStringLiteral("DefaultEmail")).toBool();
    // Changed decimals show at once, not only after the next first open.
    BuildNumberFormats(int(m_company.value(QStringLiteral("BarCode")).toInteger()),
        int(m_company.value(QStringLiteral("DataProvider")).toInteger()), true);
}

void Company::cmdSave_Click()
{
    bool saved = false;
    {
        // The wait cursor's scope ends before any message box after the save.
        Module1::WaitCursor wait;
        // Cleared so only this save's errors are listed.
        m_connection.clearErrors();
        if (!m_binder->commit() || !writeUnboundValues()) {
            // A refused password has already shown its own message, and shows no error list.
            if (!m_connection.errors().isEmpty())
                Module1::ShowErrorList(m_connection.errors());
            return;
        }
        saved = store();
    }
    // The dialog stays open after a refusal or failure, with the row's edits still pending.
    if (!saved) {
        pbNeedSave = false;
        if (!m_refusal.isEmpty()) {
            tiz::ui::msgBox(m_refusal, tiz::ui::vbExclamation, QStringLiteral("Our Company"));
            // Puts the user back on the amount-decimals list that caused the refusal.
            cboAmountDecimals->setFocus();
        } else {
            Module1::ShowErrorList(m_connection.errors());
        }
        return;
    }
    takeGlobals();
    Module1::SetMainCaption(QStringLiteral("Rivirized Izeziv of Company: ") + Module1::gCompanyName);
    cmdSave->setEnabled(false);
    // Set after a successful save so run() reports to the caller that the company changed.
    pbNeedSave = true;
    QDialog::accept();
}

void Company::cmdHelp_Click()
{
    tiz::core::openHelp(windowTitle());
}

void Company::reject()
{
    // Reverting the binder and cancelling the batch drop unsaved edits; what completeRow stored
    // during load remains.
    m_binder->revert();
    if (m_company.isOpen())
        m_company.cancelBatch();
    QDialog::reject();
}
