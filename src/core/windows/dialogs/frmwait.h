#pragma once

#include <QDialog>

class QProgressBar;
class QTimer;

// "Wait": a progress bar that fills in `period` seconds, one step a second,
// after which the window closes itself. Without a period it stays until its
// caller closes it (the trough may then be hidden).
class frmWait : public QDialog
{
    Q_OBJECT

public:
    explicit frmWait(QWidget *parent = nullptr);

    // Seconds in which the bar fills; 0 = no progress.
    int period = 0;

    // The progress bar (the trough and its bar).
    QProgressBar *Shape1 = nullptr;

    // One second passed: the bar grows by one step; when it is full the
    // timer stops, the bar is reset and the window closes itself.
    void tick();
    bool isTicking() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer = nullptr;
};
