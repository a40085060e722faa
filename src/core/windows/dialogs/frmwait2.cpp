#include "core/windows/dialogs/frmwait2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmWait2::frmWait2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWait2"));
    setWindowTitle(QStringLiteral("Wait"));
    Label1 = new QLabel(QStringLiteral("Connecting to QuickBooks"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // No step count is known while connecting: a busy bar.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Connecting"));
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    connect(cmdCancel, &QPushButton::clicked, this, &frmWait2::cmdCancel_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    resize(320, 110);
}

void frmWait2::showText(const QString &text)
{
    Label1->setWordWrap(true);
    Label1->setText(text);
    const int needed = heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

void frmWait2::cmdCancel_Click()
{
    reject();
}

void frmWait2::reject()
{
    m_cancelled = true;
    QDialog::reject();
}
