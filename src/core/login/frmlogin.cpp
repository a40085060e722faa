/*
 * Runs the program's single login dialog. Ask() loads the instance with the administrator's name,
 * the stored password and the users connection, shows it modally, and afterwards clears the
 * connection pointer and the password. OK checks the typed entry through CheckLogin. For the main
 * window's login, OK also records the admin or user state and applies rights to the installed
 * window before calling succeed(). A failed main-window login calls the program-end callback, if
 * one is set.
 */
#include "core/login/frmlogin.h"

#include "core/login/logincheck.h"
#include "core/login/mainwindowcommands.h"
#include "core/login/userrights.h"
#include "core/settings/globals.h"
#include "core/windows/dialogs/messages.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "core/login/labelledfield.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

// Created by the first instance() call and deleted only by unload(), so the typed texts survive
// from one showing to the next.
frmLogin *g_loginInstance = nullptr;
// Empty until setProgramEnd() is called; while it is empty, a failed login ends nothing.
std::function<void()> g_programEnd;

} // namespace

frmLogin &frmLogin::instance()
{
    if (!g_loginInstance)
        g_loginInstance = new frmLogin;
    return *g_loginInstance;
}

void frmLogin::unload()
{
    delete g_loginInstance;
    g_loginInstance = nullptr;
}

void frmLogin::setProgramEnd(std::function<void()> end)
{
    g_programEnd = std::move(end);
}

bool frmLogin::Ask(tiz::db::Connection &users, const QString &adminName,
    const QString &adminPassword, bool forMainWindow)
{
    frmLogin &dialog = instance();
    dialog.pbAdminName = adminName;
    dialog.pbAdminPwd = adminPassword;
    // Set only for the length of the modal showing. cmdOK_Click returns at once when this pointer
    // is null.
    dialog.m_users = &users;
    dialog.m_forMainWindow = forMainWindow;
    // Reset so that an earlier success cannot carry over into this showing.
    dialog.LoginSucceeded = false;
    tiz::ui::execModal(dialog);
    dialog.m_users = nullptr;
    // The stored password is not kept past the showing.
    dialog.pbAdminPwd.clear();
    // Only the login to the program itself ends the program when it fails;
    // an import whose source login is cancelled just ends.
    if (!dialog.LoginSucceeded && forMainWindow && g_programEnd)
        g_programEnd();
    return dialog.LoginSucceeded;
}

frmLogin::frmLogin()
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));

    auto *form = new QFormLayout;
    txtUserName = tiz::core::addLabelledField(form, QStringLiteral("&User Name:"), "txtUserName");
    txtPassword = tiz::core::addLabelledField(form, QStringLiteral("&Password:"), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);

    layOut(form);
}

void frmLogin::refuse(const QString &message, QLineEdit *box)
{
    tiz::ui::msgBox(message, tiz::ui::vbOKOnly, QStringLiteral("Login"));
    box->setFocus();
    box->selectAll();
}

void frmLogin::cmdOK_Click()
{
    // Covers an OK click while no showing through Ask() is under way.
    if (!m_users)
        return;
    using Kind = tiz::core::LoginResult::Kind;
    const tiz::core::LoginResult result = tiz::core::CheckLogin(
        *m_users, pbAdminName, pbAdminPwd, txtUserName->text(), txtPassword->text());
    switch (result.kind) {
    case Kind::Failed:
        // The users could not be read: that is no wrong name.
        Module1::ShowErrorList(m_users->errors());
        // The dialog stays open after the errors are shown, so the user can try again or cancel.
        return;
    case Kind::UnknownUser:
        refuse(QStringLiteral("Invalid User Name, try again!"), txtUserName);
        return;
    case Kind::WrongPassword:
        refuse(QStringLiteral("Invalid Password, try again!"), txtPassword);
        return;
    case Kind::Administrator:
        // For a source database's login, the administrator passes without any change to the global
        // state or the window.
        if (m_forMainWindow) {
            Module1::gIsAdmin = true;
            // Without an installed window, as in tests, only the global flag changes. The
            // administrator's login calls restore, not apply.
            if (tiz::core::MainWindowCommands *window = tiz::core::MainWindowCommands::installed())
                tiz::core::UserRights::restore(*window);
        }
        break;
    case Kind::User:
        if (m_forMainWindow) {
            Module1::gIsAdmin = false;
            // The user's key is kept only for the main window's login, together with the user's
            // rights.
            Module1::gUserKey = result.userKey;
            if (tiz::core::MainWindowCommands *window = tiz::core::MainWindowCommands::installed())
                tiz::core::UserRights::apply(*window, result.rights);
        }
        break;
    }
    succeed();
}
