#include "core/windows/dialogs/frmwait.h"

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

frmWait::frmWait(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Wait"));
    Shape1 = new QProgressBar(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setTextVisible(false);
    Shape1->setRange(0, 1);
    Shape1->setValue(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Shape1);
    resize(320, 60);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &frmWait::tick);
}

void frmWait::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Shape1->setValue(0);
    if (period > 0) {
        Shape1->setRange(0, period);
        m_timer->start();
    }
}

void frmWait::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QDialog::hideEvent(event);
}

bool frmWait::isTicking() const
{
    return m_timer->isActive();
}

void frmWait::tick()
{
    if (period <= 0)
        return;
    Shape1->setRange(0, period);
    Shape1->setValue(std::min(Shape1->value() + 1, period));
    if (Shape1->value() < period)
        return;
    m_timer->stop();
    Shape1->setValue(0);
    accept();
}
