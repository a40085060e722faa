/*
 * Builds the "Yes or No" dialog in code and wires each button to set its public result member and
 * close the dialog. ask() puts the message in the label, shows the dialog modally through
 * tiz::ui::execModal and returns answ. Callers read the other members after ask() returns. ask()
 * does not reset any of them, so values left by an earlier question stay.
 */
#include "core/windows/dialogs/dlgyesno.h"

#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

dlgYesNo::dlgYesNo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgYesNo"));
    setWindowTitle(QStringLiteral("Yes or No"));
    Msg = new QLabel(this);
    Msg->setObjectName(QStringLiteral("Msg"));
    Msg->setWordWrap(true);
    Check1 = new QCheckBox(QStringLiteral("Add records without question"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    cmdYes = button(QStringLiteral("cmdYes"), QStringLiteral("&Yes"));
    cmdNo = button(QStringLiteral("cmdNo"), QStringLiteral("&No"));
    cmdUpdateAll = button(QStringLiteral("cmdUpdateAll"), QStringLiteral("Update &all"));
    cmdOnlyAdd = button(QStringLiteral("cmdOnlyAdd"), QStringLiteral("Add &new only"));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    // Yes is the default button, so Enter answers Yes.
    cmdYes->setDefault(true);
    // The three extra buttons are built, wired and laid out but hidden; a caller shows the ones it
    // needs before ask().
    for (QPushButton *hidden : {cmdUpdateAll, cmdOnlyAdd, cmdCancel})
        hidden->setVisible(false);

    connect(cmdYes, &QPushButton::clicked, this, [this] {
        answ = true;
        // The box is read only when Yes closes the dialog, so after No, cNotAsk keeps its earlier
        // value.
        cNotAsk = Check1->isChecked() ? 1 : 0;
        accept();
    });
    connect(cmdNo, &QPushButton::clicked, this, [this] {
        answ = false;
        reject();
    });
    connect(cmdUpdateAll, &QPushButton::clicked, this, [this] {
        pbUpdateAll = true;
        accept();
    });
    connect(cmdOnlyAdd, &QPushButton::clicked, this, [this] {
        pbOnlyAdd = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        pbCancel = true;
        reject();
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdYes, cmdNo, cmdUpdateAll, cmdOnlyAdd, cmdCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Msg);
    layout->addWidget(Check1);
    layout->addLayout(buttons);
}

QPushButton *dlgYesNo::button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
}

bool dlgYesNo::ask(const QString &message)
{
    Msg->setText(message);
    tiz::ui::execModal(*this);
    return answ;
}
