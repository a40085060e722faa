#pragma once

#include "core/login/mainwindowcommands.h"
#include "shell/docking/dockedform.h"

#include <QMainWindow>
#include <any>
#include <functional>
#include <memory>
#include <optional>

class CommonDlg;
class DashboardPanel;
class NavigationList;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class StatusLine;

namespace tiz::db {
class Connection;
}

namespace tiz::shell {
class MainDatabaseHost;
class MainMenus;
class TabMenus;
struct CreateNewCommand;
struct TabDescriptor;
} // namespace tiz::shell

// The main window: header bar, navigation list, "Create New:" panel, the
// docking panel that holds one list form at a time (or the dashboard), the
// menus and the status line. A login's rights act on it through
// MainWindowCommands.
class frmMain : public QMainWindow, public tiz::core::MainWindowCommands
{
    Q_OBJECT

public:
    frmMain();
    ~frmMain() override;

    // What the window does as it loads, before it is shown: placement,
    // caption, starter database, connection settings, the navigation list
    // and the docking of the remembered entry.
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
    // Asks for a company database file and makes it the current one (opened,
    // upgraded and shown); False when the dialog was cancelled.
    bool OpenDatabaseFile();
    // Asks for a server login and makes that server database the current
    // one, opened as a first open (upgrade and formats).
    void OpenServerDatabase();
    // What the database commands use of the window.
    tiz::shell::MainDatabaseHost &databaseHost() { return *m_databaseHost; }

    // Docks the form of a tab number in the docking panel; the form docked
    // before is closed first (its state saved). Nothing when the tab is
    // docked already.
    void ChangeTab(int TabNumber);
    // The navigation list's click (index 0; the second list never has rows).
    void List1_Click(int Index);
    // Docks the payment-terms list (tab 12).
    void cmdMainForm_Click();
    // Menus and toolbar colours of a tab.
    void ApplyTabMenus(int tab);
    // Closes the docked form before the company's connection is closed for
    // a while (a restore), its state saved and what the user set in it
    // kept; the entry chosen, the heading and the menus stay as they are.
    void releaseDockedForm();
    // Docks the entry releaseDockedForm closed again, on the connection
    // open now, with what the user had set in it; nothing when no entry was
    // released or another one was docked since.
    void redockReleased();

    // Tab number of the docked form; 0 when none. Set it to 0 and call
    // List1_Click(0) to dock the selected entry again.
    int PrevTabNumber = 0;

    // The form docked now; null when none.
    tiz::shell::DockedForm *dockedForm() const { return m_docked.get(); }
    // A menu entry or a button by object name; null when none.
    QAction *menuEntry(const QString &name) const;
    QPushButton *button(const QString &name) const;
    // Runs a menu entry's command as a click on it would.
    void runMenuEntry(const QString &name);
    // The dashboard's result sets rs1 to rs4 (index 0 to 3).
    DashboardPanel *dashboard() const { return Picture4; }

    // How the window opens the company database (Module1::OpenConnection);
    // tests put their own.
    void setConnectionOpener(std::function<bool()> opener);

    // The window's own commands.
    void mnuFormFont_Click();
    void mnuOurCompany_Click();
    void mnuSecurity_Click();
    void mnuAbout_Click();
    void mnuHelpContent_Click();
    void mnuPrintSetup_Click();
    void Label2_Click();
    void Label3_Click();

    // MainWindowCommands
    void setCommandVisible(const QString &objectName, bool visible) override;
    void setCommandEnabled(const QString &objectName, bool enabled) override;
    bool isCommandVisible(const QString &objectName) const override;
    bool isCommandEnabled(const QString &objectName) const override;
    void clearNavigation() override;
    void addNavigationRow(const QString &caption, int tabNumber) override;
    void restoreNavigation() override;

    // Check marks of the database kind in use ("&Database File",
    // "MS S&QL database").
    QAction *mnuAccess7 = nullptr;
    QAction *mnuSQL7 = nullptr;

    QFrame *Picture3 = nullptr;
    QLabel *Label5 = nullptr;
    NavigationList *List1 = nullptr;
    QFrame *Picture1 = nullptr;
    QWidget *Picture2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    DashboardPanel *Picture4 = nullptr;
    QFrame *Frame1 = nullptr;
    StatusLine *StatusBar1 = nullptr;
    // The font and print dialogs of the window's own commands; its printer
    // is the one the print set-up configures.
    CommonDlg *dlgCommonDialog = nullptr;
    QMenu *mnuInvoice = nullptr;

    // The supplier's contact line.
    static const QString kSupportEmail;
    static const QString kSupportWeb;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    QWidget *buildLeftColumn();
    QWidget *buildDockingArea();
    void buildCreateNewPanel();
    void buildToolbar();
    void connectMenus();
    void connectDatabaseCommands();
    // Runs an import from a previous database into the open one.
    void importPreviousDatabase(bool (*load)(tiz::db::Connection &));
    void connectNavigationEntries();
    void connectSortEntries();

    bool openConnection();
    bool dockForm(const tiz::shell::TabDescriptor &tab);
    bool showDashboard();
    void closeDockedForm();
    void forward(const QString &entry);
    void selectByTab(int tab, const QString &caption);
    void runCreateNew(const tiz::shell::CreateNewCommand &command);
    void refreshAfterCreateNew(const tiz::shell::CreateNewCommand &command, bool saved);
    void runToolbarTab(QPushButton *button, int tab);
    void reportError(const std::exception &error);

    std::unique_ptr<tiz::shell::MainMenus> m_menus;
    std::unique_ptr<tiz::shell::TabMenus> m_tabMenus;
    std::unique_ptr<tiz::shell::DockedForm> m_docked;
    // The entry releaseDockedForm closed, until redockReleased docks it.
    struct ReleasedEntry
    {
        int tab = 0;
        std::any choices;
    };
    std::optional<ReleasedEntry> m_released;
    std::unique_ptr<tiz::shell::MainDatabaseHost> m_databaseHost;
    QWidget *m_contactLine = nullptr;
    std::function<bool()> m_openConnection;
};
