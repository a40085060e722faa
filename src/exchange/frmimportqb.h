#pragma once

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;

namespace tiz::db {
class Connection;
}

// "Import from QuickBooks": opens the session when it loads, states what it
// will import from which company file, and runs one import (QbImportRun) on
// Import, with progress and Stop. The run does the work; this window lends it
// its stop flag, its bar and a chance to handle events.
class frmImportQB : public QDialog
{
    Q_OBJECT

public:
    // Seams for windows that live elsewhere: the "Connecting to QuickBooks"
    // notice (shown while the session opens, with whether the user cancelled
    // the wait in it) and the calendar (a date picked from a starting date;
    // nothing when left without a pick).
    struct Services
    {
        std::function<void(bool shown)> waitNotice;
        std::function<bool()> waitCancelled;
        std::function<std::optional<QDate>(const QDate &start)> pickDate;
    };

    explicit frmImportQB(tiz::db::Connection &connection, QWidget *parent = nullptr);

    // The program's own windows: the "Wait" notice and the date picker.
    static Services defaultServices();

    // How opening the session with QuickBooks ended.
    enum class SessionStart { Open, Failed, Cancelled };
    // Opens the session while the services' notice shows. A wait the user
    // cancels ends at once, and nothing more is said of it.
    static SessionStart openSession(const Services &services);

    QString pbRegim;
    void setServices(const Services &services) { m_services = services; }

    // Opens the session and fills the window; apart from showing it.
    void load();
    bool isRunning() const { return m_running; }
    // The user cancelled the wait for QuickBooks: the window is not to be shown.
    bool cancelled() const { return m_cancelled; }

    // The commands of the buttons.
    void OKButton_Click();
    void cmdStop_Click();
    void Option1_Click(int index);
    void Command1_Click();
    void Command2_Click();

    // Ends the session with QuickBooks with the window, so that nothing is
    // left listening for the QuickBooks Web Connector.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void pickInto(QLineEdit *box);
    void setRangeEnabled(bool enabled);

    tiz::db::Connection &m_connection;
    Services m_services;
    bool m_stopRequested = false;
    bool m_running = false;
    bool m_cancelled = false;

    QLabel *Label1;
    QWidget *frameDate;
    QRadioButton *Option1[2];
    QLineEdit *txtDateFrom;
    QLabel *Label5;
    QLineEdit *txtDateTo;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *OKButton;
    QPushButton *cmdStop;
    QPushButton *CancelButton;
    QProgressBar *PrBar;
    QTextEdit *Text1;
};
