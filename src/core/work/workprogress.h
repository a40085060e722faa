#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// What a long piece of work is doing, how far it has come, and Stop. The
// work runs in the window's thread and serves the window's events at each
// step it reports; Stop (or Escape) asks it to stop at the next, and it then
// leaves what it works on as it was. The window is modal: nothing else of
// the program takes input while the work runs.
class WorkProgress : public QDialog
{
    Q_OBJECT

public:
    // How the window and its controls are named.
    struct Names
    {
        QString objectName;
        QString title;
        QString bar;  // what the bar measures
        QString stop; // what Stop stops
    };

    explicit WorkProgress(const Names &names, QWidget *parent = nullptr);

    // Shows the step and how far it has come (`done` of `total`), serves
    // the window's events, and says whether the work may go on (false once
    // Stop was chosen).
    bool report(const QString &step, qint64 done, qint64 total);
    // The same for a step whose length is not known: the bar only moves.
    bool reportBusy(const QString &step);
    // From here on the work cannot be stopped: Stop is disabled, and the
    // window says why.
    void lastStep(const QString &step, const QString &why);
    // From here on Stop has nothing to stop (the work only waits to end):
    // Stop is disabled, and the window says why.
    void holdStop(const QString &why);
    bool stopped() const { return m_stopped; }
    void cmdStop_Click();

    QLabel *Label1 = nullptr;
    QLabel *lblNoStop = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *cmdStop = nullptr;

signals:
    // After each report, once the window's events are served.
    void reported();
    // Stop chosen (the button or Escape) while it may be: what runs for the
    // work elsewhere (a server's statement, a program) is to be ended.
    void stopChosen();

protected:
    void reject() override;

private:
    bool serve(const QString &step);
    // Grows the window to the height its text takes at its width: no
    // sentence (why Stop is disabled) is cut.
    void growToItsText();

    bool m_stopped = false;
};
