/*
 * Runs the security dialog, where the administrator changes the admin password and edits the user
 * logins and their rights. load() opens the company row and the Users rows as batch recordsets and
 * binds the admin name box and the right boxes to them through two FieldBinders. Control edits go
 * into the rows at once, while typed user passwords wait in m_typedPasswords, keyed by row
 * bookmark. "Ok" hashes those passwords into their rows and writes both recordsets in one
 * transaction; reject() reverts the binders and cancels both batches. Every edit passes through
 * changed(), which sets pbNeedSave and enables "Ok".
 */
#include "admin/security.h"

#include "core/windows/keys/entermoveson.h"
#include "controls/statusline.h"
#include "core/files/helpcontents.h"
#include "core/login/passwordhash.h"
#include "core/login/userrights.h"
#include "core/settings/globals.h"
#include "core/windows/placement/maincaption.h"
#include "core/windows/dialogs/messages.h"
#include "core/windows/dialogs/pause.h"
#include "core/windows/waitcursor.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using tiz::Value;

namespace {

// The label is the edit's buddy, so its shortcut and accessible name point at the box; secret
// boxes echo as password characters.
QLineEdit *addField(QFormLayout *form, const QString &label, const char *name, bool secret = false)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    auto *caption = new QLabel(label);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

QPushButton *securityButton(const QString &caption, const char *name)
{
    auto *push = new QPushButton(caption);
    push->setObjectName(QString::fromLatin1(name));
    return push;
}

// Null or empty values read as an empty string, so callers can trim and test them without checking
// the value's type.
QString storedText(const Value &value)
{
    return value.isEmptyOrNull() ? QString() : value.toText();
}

// What a typed login password is stored as: blank stays blank (no
// password), anything else the hash of its trimmed text, as the login
// compares it.
QString storedPassword(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? QString() : tiz::core::PasswordHash::make(trimmed);
}

} // namespace

Security::Security(tiz::db::Connection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("Security"));
    setWindowTitle(QStringLiteral("Security"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    setModal(true);
    // connectControls needs the buttons, txtOldPassword and both binders, so the controls are
    // built first.
    buildControls();
    connectControls();
    // Enter in a box moves on; only the window's own button acts.
    tiz::core::EnterMovesOn::install(*this);
}

Security::~Security() = default;

void Security::buildControls()
{
    fraPassword = buildPasswordFrame();
    fraRights = buildRightsFrame();
    cmdOk = securityButton(QStringLiteral("Ok"), "cmdOk");
    cmdCancel = securityButton(QStringLiteral("Cancel"), "cmdCancel");
    cmdHelp = securityButton(QStringLiteral("Help"), "cmdHelp");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    StatusBar1 = new StatusLine;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setStext(QStringLiteral("Edit information of your company "));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraPassword);
    layout->addWidget(fraRights);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
}

QGroupBox *Security::buildPasswordFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Change password"));
    frame->setObjectName(QStringLiteral("fraPassword"));
    auto *form = new QFormLayout(frame);
    txtAdminName = addField(form, QStringLiteral("Admin Name:"), "txtAdminName");
    txtOldPassword = addField(form, QStringLiteral("Old Password:"), "txtOldPassword", true);
    txtNewPassword = addField(form, QStringLiteral("New Password:"), "txtNewPassword", true);
    cmdChange = securityButton(QStringLiteral("C&hange"), "cmdChange");
    // Stays disabled until OldPassword_Change finds the typed old password right.
    cmdChange->setEnabled(false);
    form->addRow(QString(), cmdChange);
    m_companyBinder = new tiz::grid::FieldBinder(this);
    return frame;
}

QGroupBox *Security::buildRightsFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("User Rights"));
    frame->setObjectName(QStringLiteral("fraRights"));
    grdUsers = new tiz::grid::GridView;
    grdUsers->setObjectName(QStringLiteral("grdUsers"));
    grdUsers->setAccessibleName(QStringLiteral("Users"));
    m_userModel = new tiz::grid::RecordsetModel(grdUsers);
    grdUsers->setRecordsetModel(m_userModel);

    auto *form = new QFormLayout;
    txtUserPassword = addField(form, QStringLiteral("User Password:"), "txtUserPassword", true);
    auto *boxes = new QGridLayout;
    m_rights.create(boxes);
    cmdNew = securityButton(QStringLiteral("&New"), "cmdNew");
    cmdDelete = securityButton(QStringLiteral("&Delete"), "cmdDelete");
    auto *userButtons = new QHBoxLayout;
    userButtons->addWidget(cmdNew);
    userButtons->addWidget(cmdDelete);
    userButtons->addStretch();

    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(boxes);
    right->addLayout(userButtons);
    auto *layout = new QHBoxLayout(frame);
    layout->addWidget(grdUsers);
    layout->addLayout(right);
    m_userBinder = new tiz::grid::FieldBinder(this);
    return frame;
}

void Security::connectControls()
{
    m_oldPasswordCheck = new QTimer(this);
    m_oldPasswordCheck->setSingleShot(true);
    // Each check derives a hash: wait until the typing pauses.
    m_oldPasswordCheck->setInterval(250);
    connect(m_oldPasswordCheck, &QTimer::timeout, this, &Security::OldPassword_Change);
    connect(txtOldPassword, &QLineEdit::textChanged, this, [this] {
        // Disabled at once on every key, so an enabled button never belongs to text it was not
        // checked against.
        cmdChange->setEnabled(false);
        m_oldPasswordCheck->start();
    });
    connect(cmdChange, &QPushButton::clicked, this, &Security::cmdChange_Click);
    connect(cmdNew, &QPushButton::clicked, this, &Security::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &Security::cmdDelete_Click);
    connect(cmdOk, &QPushButton::clicked, this, &Security::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Security::reject);
    connect(cmdHelp, &QPushButton::clicked, this, &Security::cmdHelp_Click);
    // Bound controls write into their row at once; "Ok" stores the rows.
    for (tiz::grid::FieldBinder *binder : { m_companyBinder, m_userBinder })
        connect(binder, &tiz::grid::FieldBinder::controlChanged, this, [this, binder] {
            // The binder writes the control's value into its row before the form is marked as
            // changed.
            binder->commit();
            changed();
        });
    // User names edited in the grid also count as changes.
    connect(m_userModel, &tiz::grid::RecordsetModel::cellCommitted, this, &Security::changed);
    // Moving to another row makes the password box follow that row.
    connect(m_userModel, &tiz::grid::RecordsetModel::currentRowChanged, this,
        &Security::showUserPassword);
    // textEdited fires only when the user types, not for the setText in showUserPassword.
    connect(txtUserPassword, &QLineEdit::textEdited, this, &Security::userPasswordEdited);
}

bool Security::load()
{
    // Non-admins see neither frame and can only close the form.
    const bool admin = Module1::gIsAdmin;
    fraPassword->setVisible(admin);
    fraRights->setVisible(admin);
    // The && means the users are read only after the company row was read.
    const bool loaded = loadCompany() && loadUsers();
    if (!loaded)
        Module1::ShowErrorList(m_connection.errors());
    // Sets "C&hange" for the loaded row. With no stored admin password and an empty old box, it is
    // enabled at once.
    OldPassword_Change();
    // Whatever the loads marked as changed is cleared, so a freshly loaded form counts as
    // unchanged and "Ok" starts disabled.
    pbNeedSave = false;
    cmdOk->setEnabled(false);
    return loaded;
}

bool Security::loadCompany()
{
    // BatchOptimistic: edits stay in the recordset until updateBatch in cmdOk_Click, or are
    // dropped by cancelBatch in reject.
    if (!m_company.open(m_connection,
            QStringLiteral(
                "SELECT CompanyKey,CompanyName,AdminName,AdminPwd FROM Company ORDER BY CompanyKey"),
            {}, tiz::db::LockType::BatchOptimistic))
        return false;
    m_company.setUpdateTarget(QStringLiteral("Company"), QStringLiteral("CompanyKey"));
    // The other columns take their defaults (0 for numbers and flags).
    if (m_company.recordCount() == 0 && !m_company.addNew())
        return false;
    m_companyBinder->setRecordset(&m_company);
    m_companyBinder->bind(txtAdminName, QStringLiteral("AdminName"));
    m_companyBinder->load();
    return true;
}

bool Security::loadUsers()
{
    if (!m_users.open(m_connection, QStringLiteral("SELECT * FROM Users ORDER BY UserKey"), {},
            tiz::db::LockType::BatchOptimistic))
        return false;
    m_users.setUpdateTarget(QStringLiteral("Users"), QStringLiteral("UserKey"));
    m_userModel->setRecordset(&m_users);
    // The user name is the one column to read; the password never shows.
    for (int column = 0; column < m_users.fieldCount(); ++column) {
        tiz::grid::GridColumn settings;
        // Matched case-insensitively, so a column named "username" is shown too.
        settings.hidden = m_users.column(column).name.compare(
                              QStringLiteral("UserName"), Qt::CaseInsensitive)
            != 0;
        settings.caption = settings.hidden ? QString() : QStringLiteral("User Name");
        m_userModel->setColumnSettings(column, settings);
    }
    m_userBinder->setRecordset(&m_users);
    // Each right box is bound to the column of the same name in the current user row.
    for (auto it = rightBoxes().cbegin(); it != rightBoxes().cend(); ++it)
        m_userBinder->bind(it.value(), it.key());
    m_userBinder->load();
    showUserPassword();
    return true;
}

void Security::changed()
{
    pbNeedSave = true;
    cmdOk->setEnabled(true);
}

bool Security::oldPasswordMatches() const
{
    if (!m_company.isOpen() || m_company.isEOF())
        return false;
    // Both sides are trimmed, as storedPassword trims before hashing, so " pw " and "pw" check the
    // same.
    const QString stored = storedText(m_company.value(QStringLiteral("AdminPwd"))).trimmed();
    const QString typed = txtOldPassword->text().trimmed();
    // No administrator password yet: the empty old password is right.
    if (stored.isEmpty())
        return typed.isEmpty();
    return tiz::core::PasswordHash::matches(stored, typed);
}

void Security::OldPassword_Change()
{
    // Also called directly from load and cmdChange_Click; stopping the timer avoids a second check
    // for the same text.
    m_oldPasswordCheck->stop();
    cmdChange->setEnabled(oldPasswordMatches());
}

void Security::cmdChange_Click()
{
    // Checked again: the button may still show an earlier state.
    if (!oldPasswordMatches()) {
        cmdChange->setEnabled(false);
        return;
    }
    // A blank new password stores an empty AdminPwd, which oldPasswordMatches then treats as no
    // password.
    if (!m_company.setValue(QStringLiteral("AdminPwd"), Value(storedPassword(txtNewPassword->text())))) {
        tiz::ui::msgBox(tiz::errorDescriptions(m_company.errors()));
        return;
    }
    // Clearing the old box restarts the timer; the direct call below stops it and checks the empty
    // box at once. With a blank new password the empty box matches and "C&hange" stays enabled.
    txtOldPassword->clear();
    txtNewPassword->clear();
    OldPassword_Change();
    changed();
}

void Security::cmdNew_Click()
{
    // The count is taken before adding: with 3 users, the new one is named 4User.
    const int count = m_users.recordCount();
    if (!m_users.addNew()) {
        tiz::ui::msgBox(tiz::errorDescriptions(m_users.errors()));
        return;
    }
    m_users.setValue(QStringLiteral("UserName"), Value(QString::number(count + 1) + QStringLiteral("User")));
    // An empty UserPwd means the user has no password.
    m_users.setValue(QStringLiteral("UserPwd"), Value(QString()));
    // Every right gets a value, also those no check box shows.
    for (const QString &column : tiz::core::UserRights::allColumns())
        m_users.setValue(column, Value(false));
    // Runs after the values are set, so the bound boxes take the new row instead of keeping the
    // previous row's edits.
    m_userBinder->revert();
    showUserPassword();
    grdUsers->setFocus();
    changed();
}

void Security::cmdDelete_Click()
{
    // Nothing to delete without a current row.
    if (m_users.isBOF() || m_users.isEOF())
        return;
    const QString name = storedText(m_users.value(QStringLiteral("UserName")));
    if (!Module1::AskYesNo(QStringLiteral("Delete the user %1?").arg(name), QStringLiteral("Delete")))
        return;
    // The typed password is dropped while the row is still current and its bookmark can still be
    // read.
    m_typedPasswords.remove(m_users.bookmark());
    if (!m_users.deleteCurrent()) {
        tiz::ui::msgBox(tiz::errorDescriptions(m_users.errors()));
        return;
    }
    // The row after the deleted one becomes current; deleting the last row selects the new last
    // one.
    m_users.moveNext();
    if (m_users.isEOF())
        m_users.moveLast();
    showUserPassword();
    changed();
}

void Security::showUserPassword()
{
    // The stored hash tells nothing: the box shows what was typed for the
    // row in this form, else nothing, and says whether a password is set.
    const bool onRow = m_users.isOpen() && !m_users.isBOF() && !m_users.isEOF();
    // Bookmark 0 stands for "no row" here and in commitPending, and it gives an empty box.
    const tiz::db::Bookmark row = onRow ? m_users.bookmark() : 0;
    // Raised while the box is filled in code, so userPasswordEdited ignores that text.
    m_showingPassword = true;
    txtUserPassword->setText(m_typedPasswords.value(row));
    m_showingPassword = false;
    const bool isSet = onRow && !storedText(m_users.value(QStringLiteral("UserPwd"))).trimmed().isEmpty();
    // The placeholder only tells whether a password is set; the hash is never shown.
    txtUserPassword->setPlaceholderText(isSet ? QStringLiteral("(unchanged)") : QString());
    txtUserPassword->setEnabled(onRow);
}

void Security::userPasswordEdited(const QString &text)
{
    // Text typed with no current row has no row to belong to.
    if (m_showingPassword || !m_users.isOpen() || m_users.isBOF() || m_users.isEOF())
        return;
    // Keyed by bookmark, so passwords typed on several rows survive moving between them. A
    // password typed and then erased still counts, and it clears that user's password at "Ok".
    m_typedPasswords.insert(m_users.bookmark(), text);
    changed();
}

// The typed user passwords go into their rows as hashes.
bool Security::commitPending()
{
    // The binders commit first, so control edits still pending reach the rows before they are
    // written.
    if (!m_companyBinder->commit() || !m_userBinder->commit())
        return false;
    // With nothing typed, the current row is left untouched.
    if (m_typedPasswords.isEmpty())
        return true;
    // The loop below moves the current row, so it is restored afterwards.
    const tiz::db::Bookmark current = m_users.bookmark();
    for (auto it = m_typedPasswords.cbegin(); it != m_typedPasswords.cend(); ++it) {
        if (!m_users.setBookmark(it.key()))
            continue; // the row was deleted
        // For example, a typed " pw " is stored as the hash of "pw", and an empty entry is stored
        // as no password.
        if (!m_users.setValue(QStringLiteral("UserPwd"), Value(storedPassword(it.value()))))
            return false;
    }
    // Cleared only after every row took its value; on a failure the entries stay for the next
    // "Ok".
    m_typedPasswords.clear();
    if (current != 0)
        m_users.setBookmark(current);
    showUserPassword();
    return true;
}

void Security::cmdOk_Click()
{
    const QString companyName = m_company.isOpen() && !m_company.isEOF()
        ? storedText(m_company.value(QStringLiteral("CompanyName")))
        : QString();
    Module1::SetMainCaption(QStringLiteral("Rivirized Izeziv of Company: ") + companyName);
    bool saved = false;
    {
        Module1::WaitCursor wait;
        // Each step short-circuits the next, so the commit runs only when the transaction is
        // active and every write succeeded.
        tiz::db::Transaction transaction(m_connection);
        saved = transaction.isActive() && commitPending() && m_company.updateBatch()
            && m_users.updateBatch() && transaction.commit();
    }
    // On failure the errors are shown and the dialog stays open with its rows.
    if (!saved) {
        pbNeedSave = false;
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    Module1::Pause(1);
    QDialog::accept();
}

void Security::cmdHelp_Click()
{
    tiz::core::openHelp(windowTitle());
}

void Security::reject()
{
    // Stopped so no check of the old password runs after the form closes.
    m_oldPasswordCheck->stop();
    // The binders are reverted before the batches are cancelled, so no pending control edit is
    // committed into a row again.
    m_companyBinder->revert();
    m_userBinder->revert();
    m_typedPasswords.clear();
    if (m_company.isOpen())
        m_company.cancelBatch();
    if (m_users.isOpen())
        m_users.cancelBatch();
    QDialog::reject();
}
