#pragma once

#include "exchange/frmimportqb.h"
#include "exchange/qbexport/requests/itemexport.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace tiz::db {
class Connection;
}

// "Export": opens the QuickBooks session when it loads, states how many
// records of its kind it will send to which company file, and runs one
// export (QbExportRun) on Export, with progress and Stop for invoices. The
// session ends when the window closes, whatever the loading did.
class frmExport : public QDialog
{
    Q_OBJECT

public:
    explicit frmExport(tiz::db::Connection &connection, QWidget *parent = nullptr);
    ~frmExport() override;

    QString pbRegim;
    // The list's rows as its condition ('?' marks and values); empty for all.
    qb::ItemSelection pbSQLstring;

    // Opens the session and counts the records; apart from showing the window.
    void load();
    bool isRunning() const { return m_running; }
    // The user cancelled the wait for QuickBooks: the window is not to be shown.
    bool cancelled() const { return m_cancelled; }
    void setServices(const frmImportQB::Services &services) { m_services = services; }
    int recordCount() const { return m_recordCount; }

    void cmdExport_Click();
    void cmdStop_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    void endSession();

    tiz::db::Connection &m_connection;
    bool m_stopRequested = false;
    bool m_running = false;
    bool m_closeAfterRun = false;
    bool m_sessionEnded = false;
    bool m_cancelled = false;
    frmImportQB::Services m_services;
    int m_recordCount = 0;

    QLabel *Label1;
    QTextEdit *Text1;
    QProgressBar *PrBar;
    QPushButton *cmdExport;
    QPushButton *cmdStop;
    QPushButton *cmdClose;
};
