/*
 * Base of the login dialogs. It sets up a fixed-size modal window and lays a subclass's form above
 * the OK and Cancel buttons. LoginSucceeded stays true only on the path through succeed(); every
 * rejection clears it.
 */
#include "core/login/logindialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

LoginDialog::LoginDialog()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    setModal(true);
}

void LoginDialog::layOut(QFormLayout *form)
{
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // OK calls the subclass's override, which decides whether succeed() runs.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &LoginDialog::cmdCancel_Click);
}

void LoginDialog::succeed()
{
    LoginSucceeded = true;
    // The flag is set before accept(). done() then receives Accepted and leaves the flag as it is.
    accept();
}

void LoginDialog::cmdCancel_Click()
{
    LoginSucceeded = false;
    QDialog::reject();
}

void LoginDialog::done(int result)
{
    // Esc and the window's close box cancel like the Cancel button.
    if (result == QDialog::Rejected)
        LoginSucceeded = false;
    QDialog::done(result);
}
