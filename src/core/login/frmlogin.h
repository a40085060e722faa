#pragma once

#include "core/login/logindialog.h"

#include <functional>

class QLineEdit;

namespace tiz::db {
class Connection;
}

// The login of a company database that has an administrator password: the
// administrator, or a user of the database's Users table whose rights then
// act on the main window. One object for the run: a wrong entry and OK keep
// the typed texts.
class frmLogin : public LoginDialog
{
    Q_OBJECT

public:
    static frmLogin &instance();
    static void unload();

    // Shows the dialog modally for the database `users` with its trimmed
    // administrator name and stored password, and returns LoginSucceeded.
    // With `forMainWindow` a success sets the login state (gIsAdmin,
    // gUserKey) and the rights of the main window; a login to a database
    // that is only read from (an import's source) changes neither. Cancel
    // ends the program only for the main window's login.
    static bool Ask(tiz::db::Connection &users, const QString &adminName,
        const QString &adminPassword, bool forMainWindow = true);
    // What ending the program means (the program quits; tests count).
    static void setProgramEnd(std::function<void()> end);

    QString pbAdminName;
    QString pbAdminPwd;

    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;

    void cmdOK_Click() override;

private:
    frmLogin();
    void refuse(const QString &message, QLineEdit *box);

    tiz::db::Connection *m_users = nullptr;
    bool m_forMainWindow = true;
};
