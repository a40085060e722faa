/*
 * A modal progress dialog for long work in the window's thread. Each report sets the step text and
 * the bar, grows the window to fit, shows it, and serves pending events. A Stop click or Escape
 * handled there sets m_stopped, and the report returns the opposite of that flag.
 */
#include "core/work/workprogress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bar's resolution: each report scales done of total to 0..1000.
constexpr int kSteps = 1000;

} // namespace

WorkProgress::WorkProgress(const Names &names, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(names.objectName);
    setWindowTitle(names.title);
    setWindowModality(Qt::ApplicationModal);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(names.bar);
    ProgressBar1->setRange(0, kSteps);
    lblNoStop = new QLabel(this);
    lblNoStop->setObjectName(QStringLiteral("lblNoStop"));
    lblNoStop->setWordWrap(true);
    lblNoStop->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNoStop->hide();
    cmdStop = new QPushButton(QStringLiteral("&Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setAccessibleName(names.stop);
    connect(cmdStop, &QPushButton::clicked, this, &WorkProgress::cmdStop_Click);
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

bool WorkProgress::report(const QString &step, qint64 done, qint64 total)
{
    // Puts back a real range after reportBusy set 0..0.
    ProgressBar1->setRange(0, kSteps);
    // For example, 250 of 1000 gives 250 and 3 of 7 gives 428. A total of 0 or less shows an empty
    // bar, and a done past total stays at 1000.
    ProgressBar1->setValue(total > 0 ? int(qBound(qint64(0), done * kSteps / total, qint64(kSteps))) : 0);
    return serve(step);
}

bool WorkProgress::reportBusy(const QString &step)
{
    // A range of 0..0 makes the bar a busy indicator.
    ProgressBar1->setRange(0, 0);
    return serve(step);
}

bool WorkProgress::serve(const QString &step)
{
    Label1->setText(step);
    growToItsText();
    if (!isVisible())
        show();
    // Events are served both before and after reported(), so a Stop chosen during either is
    // already in m_stopped when returned.
    QApplication::processEvents();
    emit reported();
    QApplication::processEvents();
    return !m_stopped;
}

void WorkProgress::lastStep(const QString &step, const QString &why)
{
    // Stop is disabled before the final report, so the events that report serves can no longer set
    // m_stopped.
    holdStop(why);
    report(step, kSteps, kSteps);
}

void WorkProgress::holdStop(const QString &why)
{
    cmdStop->setEnabled(false);
    lblNoStop->setText(why);
    lblNoStop->show();
}

void WorkProgress::growToItsText()
{
    layout()->activate();
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    if (needed > height())
        resize(width(), needed);
}

void WorkProgress::cmdStop_Click()
{
    // A disabled Stop or a second choice does nothing, so stopChosen is emitted at most once.
    if (!cmdStop->isEnabled() || m_stopped)
        return;
    m_stopped = true;
    emit stopChosen();
}

void WorkProgress::reject()
{
    // Escape asks to stop; the window closes when the work has.
    cmdStop_Click();
}
