#pragma once

#include <QDialog>

class QFormLayout;
class QPushButton;

// What the login dialogs share: the OK and Cancel buttons under the form of
// their fields, and LoginSucceeded, which only OK sets and every other way
// out of the dialog (Cancel, Esc, the close box) clears.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    bool LoginSucceeded = false;

    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    virtual void cmdOK_Click() = 0;
    void cmdCancel_Click();
    void done(int result) override;

protected:
    // A fixed-size modal dialog with a title bar and a close box.
    LoginDialog();
    // Lays out `form` above the OK and Cancel buttons.
    void layOut(QFormLayout *form);
    // OK's last step once the entry is taken.
    void succeed();
};
