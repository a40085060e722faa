#include "core/windows/frmwait2.h"

#include <QLabel>
#include <QProgressBar>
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
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    resize(320, 90);
}
