/*
 * A single Find dialog serves the whole run. ask() clears the result, selects the box and shows
 * the dialog modally. Find copies the text into mbSearch and hides the window through accept, so
 * the text is kept. Cancel, Esc and closing go through the overridden reject, which empties both
 * the box and mbSearch.
 */
#include "core/windows/dialogs/find.h"

#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Find &Find::instance()
{
    // Made on first use with no parent and never deleted in this code.
    static Find *window = new Find;  // one window for the whole run: it keeps the last search
    return *window;
}

Find::Find(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Find"));
    setWindowTitle(QStringLiteral("Find"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    cmdFind = new QPushButton(QStringLiteral("Find"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdFind, &QPushButton::clicked, this, &Find::findClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &Find::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdFind);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtFind);
    layout->addLayout(buttons);
}

bool Find::ask()
{
    // Reset first, so any close other than Find returns false.
    mbFind = false;
    selectText();
    tiz::ui::execModal(*this);
    return mbFind;
}

void Find::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Selects again on every show, so typing replaces the last search.
    selectText();
}

void Find::selectText()
{
    txtFind->setFocus();
    txtFind->selectAll();
}

void Find::findClicked()
{
    mbFind = true;
    mbSearch = txtFind->text();
    accept();
}

void Find::reject()
{
    // Unloading the window: the next showing starts afresh.
    mbFind = false;
    mbSearch.clear();
    txtFind->clear();
    QDialog::reject();
}
