#pragma once

#include "core/login/logindialog.h"

class QLineEdit;

// The server login dialog: server, database, login name and password, kept
// in the settings file (the password scrambled). One object for the whole
// run: OK and Cancel hide it, so what was typed last is offered again.
class frmLoginSQL : public LoginDialog
{
    Q_OBJECT

public:
    static const QString DefaultCaption;

    // The one dialog of the run, loaded from the settings at first use.
    static frmLoginSQL &instance();
    // Discards the dialog; the next use loads it anew from the settings.
    static void unload();
    // Shows the dialog modally with a caption and a mode for this showing
    // (empty: the designed caption, section InventoryMain; mode "Old":
    // section InventoryOld) and returns LoginSucceeded.
    static bool Ask(const QString &caption = {}, const QString &regim = {});

    // "Old" stores the values in section InventoryOld for the current showing.
    QString pbRegim;

    QLineEdit *txtUserID = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QLineEdit *txtServer = nullptr;

    void done(int result) override;

private:
    frmLoginSQL();
    void loadFromSettings();
    void cmdOK_Click() override;
};
