#pragma once

#include <QMainWindow>

class QAction;

// The main window of the program.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    frmMain();
    ~frmMain() override;

    // What the window does as it loads, before it is shown: caption, starter
    // database, connection settings.
    void load();

    // Copies the starter database Dinvent.ddb to Invent.idb in the
    // application folder when only the first exists. Failures leave the
    // folder as it was.
    void InstallStarterDatabase();
    // Builds gConnectionString and gDbType from section InventoryMain for the
    // database kind ("0"/"1" a file, "2" a server) and records the file and
    // the kind in the settings. When no database file can be found it asks
    // for one ("Open Company database").
    void LoadConnectionSettings(const QString &kind);
    // Asks for a company database file and makes it the current one; False
    // when the dialog was cancelled.
    bool OpenDatabaseFile();

    // Check marks of the database kind in use ("&Database File",
    // "MS S&QL database").
    QAction *mnuAccess7 = nullptr;
    QAction *mnuSQL7 = nullptr;
};
