#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Wait" with "Connecting to QuickBooks", a busy bar and Cancel: shown
// without waiting while the link to QuickBooks connects, closed by its
// caller. Cancel (or Escape) ends the wait: the caller, which looks at
// cancelled() while it waits, gives up connecting.
class frmWait2 : public QDialog
{
    Q_OBJECT

public:
    explicit frmWait2(QWidget *parent = nullptr);

    bool cancelled() const { return m_cancelled; }
    // Says what is waited for in place of "Connecting to QuickBooks",
    // wrapped, the window grown to show it whole.
    void showText(const QString &text);
    void cmdCancel_Click();

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void reject() override;

private:
    bool m_cancelled = false;
};
