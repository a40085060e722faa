#include "core/database/serverrestore/restoreprogress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSteps = 1000;

} // namespace

RestoreProgress::RestoreProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmRestoreProgress"));
    setWindowTitle(QStringLiteral("Restore"));
    setWindowModality(Qt::ApplicationModal);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Backup read"));
    ProgressBar1->setRange(0, kSteps);
    lblNoStop = new QLabel(this);
    lblNoStop->setObjectName(QStringLiteral("lblNoStop"));
    lblNoStop->setWordWrap(true);
    lblNoStop->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNoStop->hide();
    cmdStop = new QPushButton(QStringLiteral("&Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setAccessibleName(QStringLiteral("Stop the restore"));
    connect(cmdStop, &QPushButton::clicked, this, &RestoreProgress::cmdStop_Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStop);
    // The step and the bar stay together at the top, Stop at the bottom,
    // however tall the window is made.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(lblNoStop);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(400, 120);
}

bool RestoreProgress::report(const QString &step, qint64 read, qint64 size)
{
    Label1->setText(step);
    ProgressBar1->setValue(size > 0 ? int(qBound(qint64(0), read * kSteps / size, qint64(kSteps))) : 0);
    growToItsText();
    if (!isVisible())
        show();
    QApplication::processEvents();
    emit reported();
    QApplication::processEvents();
    return !m_stopped;
}

void RestoreProgress::lastStep(const QString &step)
{
    cmdStop->setEnabled(false);
    lblNoStop->setText(QStringLiteral("The restore can no longer be stopped: the restored company takes the company's "
                                      "name and the company as it was is dropped, each in one step on the server."));
    lblNoStop->show();
    report(step, ProgressBar1->maximum(), ProgressBar1->maximum());
}

void RestoreProgress::growToItsText()
{
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    if (needed > height())
        resize(width(), needed);
}

void RestoreProgress::cmdStop_Click()
{
    if (!cmdStop->isEnabled() || m_stopped)
        return;
    m_stopped = true;
    emit stopChosen();
}

void RestoreProgress::reject()
{
    // Escape asks to stop; the window closes when the restore has.
    cmdStop_Click();
}
