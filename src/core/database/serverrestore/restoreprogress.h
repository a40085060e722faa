#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "Restore": what a server restore is doing, how far it has read the
// backup, and Stop. The restore runs in the window's thread and serves the
// window's events at each step it reports; Stop (or Escape) asks it to stop
// at the next, and it then leaves the company as it was. The window is
// modal: nothing else of the program takes input while a restore runs.
class RestoreProgress : public QDialog
{
    Q_OBJECT

public:
    explicit RestoreProgress(QWidget *parent = nullptr);

    // Shows the step and how far the backup is read (`read` of `size`
    // bytes), serves the window's events, and says whether the restore may
    // go on (false once Stop was chosen).
    bool report(const QString &step, qint64 read, qint64 size);
    // From here on the restore cannot be stopped (the restored company is
    // taking the company's place): Stop is disabled, and the window says
    // why.
    void lastStep(const QString &step);
    bool stopped() const { return m_stopped; }
    void cmdStop_Click();

    QLabel *Label1 = nullptr;
    QLabel *lblNoStop = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *cmdStop = nullptr;

signals:
    // After each report, once the window's events are served.
    void reported();
    // Stop chosen (the button or Escape) while it may be: what the server
    // runs for the restore is to be cancelled.
    void stopChosen();

protected:
    void reject() override;

private:
    // Grows the window to the height its text takes at its width: no
    // sentence is cut.
    void growToItsText();

    bool m_stopped = false;
};
