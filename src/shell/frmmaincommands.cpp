// The main window's commands: the menus, the hidden toolbar, the "Create
// New:" panel and the window's own commands.
#include "shell/frmmain.h"

#include "controls/commondlg.h"
#include "core/connection/modulesql.h"
#include "core/database/filebackup.h"
#include "core/database/newdatabasefile.h"
#include "core/database/newserverdatabase.h"
#include "core/database/serverbackup.h"
#include "core/connection/database.h"
#include "core/editors/recordeditors.h"
#include "core/files/shelllinks.h"
#include "core/settings/globals.h"
#include "core/windows/dialogs/frmabout.h"
#include "exchange/previousdb/previousdatabasecommands.h"
#include "exchange/sibling/siblingimportcommand.h"
#include "platform/text/mnemonictext.h"
#include "platform/ui/dialogs.h"
#include "shell/createnew/createnewcommand.h"
#include "shell/dashboard/dashboardpanel.h"
#include "shell/database/maindatabasehost.h"
#include "shell/docking/tabdescriptor.h"
#include "shell/formsfont.h"
#include "core/files/helpcontents.h"
#include "shell/menus/mainmenus.h"
#include "shell/menus/menuforwarding.h"
#include "shell/navigationlist.h"
#include "shell/notavailable.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using tiz::core::EditorRequest;
using tiz::core::RecordEditors;
using tiz::shell::CreateNewCommand;

namespace {

// One button of the hidden toolbar. Its tooltip also becomes the accessible name after
// simplified(), which folds the double space of "Your  Company" into one. A tab of 0 makes the
// button close the window, the main-form tab sends it to cmdMainForm_Click, and any other tab goes
// through runToolbarTab.
struct ToolbarButton
{
    const char *name;
    const char *tooltip;
    int tab; // 0: the exit button
    bool visible;
};

// The buttons are added to the row in this order. runToolbarTab ignores a hidden button, so
// cmdVendor opens nothing while it stays hidden.
constexpr ToolbarButton kToolbarButtons[] = {
    { "cmdCompany", "Your  Company", 1, true },
    { "cmdVendor", "List of Vendors", 2, false },
    { "cmdOrder", "List of Purchase Orders", 3, true },
    { "cmdReceivers", "List of the Receiving lists", 4, true },
    { "cmdPaymentVen", "List of your Payments to Vendors", 5, true },
    { "cmdCustomer", "List of Customers", 6, true },
    { "cmdSaleOrder", "List of Sale Orders", 7, true },
    { "cmdInvoice", "List of Invoices", 8, true },
    { "cmdPayment", "List of Payments from customers", 9, true },
    { "cmdProduct", "List of Products", 10, true },
    { "cmdReports", "Reports Wizard", 11, true },
    { "cmdMainForm", "Main form", 12, true },
    { "cmdExit", "Exit", 0, true },
};

// Entries of the Actions and Lists menus that choose a navigation entry.
struct NavigationEntry
{
    const char *entry;
    int tab;
};

// Maps each navigation entry of the Actions and Lists menus to the tab it opens.
// connectNavigationEntries connects every row without a null check, so each name has to resolve
// through menuEntry.
constexpr NavigationEntry kNavigationEntries[] = {
    { "mnuListReceiving", 4 },
    { "mnuListInvoices", 8 },
    { "mnuListTransfers", 23 },
    { "mnuListReports", 11 },
    { "mnuListCompany", 1 },
    { "mnuListProduct", 10 },
    { "mnuListVendor", 2 },
    { "mnuListCustomer", 6 },
    { "mnuListPOrders", 3 },
    { "mnuListPayVendors", 5 },
    { "mnuListEstimates", 25 },
    { "mnuListSalesOrders", 7 },
    { "mnuListCustPayments", 9 },
    { "mnuListSalesReceipts", 21 },
    { "mnuListWorkOrders", 22 },
    { "mnuListAdjusting", 24 },
};

// Entries whose clicks go to the docked list form through forward(). Which form command runs, if
// any, depends on the current tab and is decided by forwardedCommand. Each name is connected
// without a null check.
const QStringList kForwardedEntries = {
    "mnuNewInv",
    "mnuEdit",
    "mnuDelete",
    "mnuFind",
    "mnuCustList",
    "mnuViewInv",
    "mnuPrintInv",
    "mnuPrintList",
    "mnuExport",
    "mnuImport",
    "mnuImportXLS",
    "mnuExportQB",
    "mnuImportQuickBooks",
    "mnuSaveAs",
    "mnuRHeader",
    "mnuComments",
    "mnuRHFont",
    "mnuRFfont",
    "mnuCHFont",
    "mnuGFont",
    "mnuDFont",
    "mnuTOFont",
};

// Column sort entries; sortColumn turns each one into a column of the docked list for the current
// tab. mnuSorting, which sets the direction, is connected separately.
const QStringList kSortEntries = {
    "mnuByNumber",
    "mnuByDate",
    "mnuByCustomer",
    "mnuByBalance",
    "mnuByTotal",
    "mnuByPaid",
    "mnuByGroup",
    "mnuBySaleOrder",
    "mnuBySold",
    "mnuBySumBuying",
    "mnuBySumSale",
    "mnuByGroup2",
};

} // namespace

// Builds the toolbar frame with one push button per kToolbarButtons row and wires each button's
// click by its tab number.
void frmMain::buildToolbar()
{
    Frame1 = new QFrame;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(Frame1);
    for (const ToolbarButton &spec : kToolbarButtons) {
        auto *toolButton = new QPushButton(Frame1);
        toolButton->setObjectName(QString::fromLatin1(spec.name));
        toolButton->setToolTip(QString::fromLatin1(spec.tooltip));
        toolButton->setAccessibleName(QString::fromLatin1(spec.tooltip).simplified());
        toolButton->setVisible(spec.visible);
        row->addWidget(toolButton);
        // Copied into a local so the lambda captures the number by value.
        const int tab = spec.tab;
        if (tab == 0)
            connect(toolButton, &QPushButton::clicked, this, &QWidget::close);
        else if (tab == tiz::shell::kMainFormTab)
            connect(toolButton, &QPushButton::clicked, this, &frmMain::cmdMainForm_Click);
        else
            connect(toolButton, &QPushButton::clicked, this,
                [this, toolButton, tab] { runToolbarTab(toolButton, tab); });
    }
    // No state of the window shows the toolbar.
    Frame1->hide();
}

// Docks the tab of a toolbar button. It does nothing when openConnection() fails or the button is
// hidden. Errors from ChangeTab go to reportError instead of escaping the slot.
void frmMain::runToolbarTab(QPushButton *toolButton, int tab)
{
    try {
        if (!openConnection() || toolButton->isHidden())
            return;
        // The invoice button does nothing while its tab is highlighted.
        if (tab == 8 && toolButton->palette().color(QPalette::Button) == QColor(0, 255, 0))
            return;
        ChangeTab(tab);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

// Builds the "Create New:" column: a light-yellow heading, then one olive button for each
// createNewCommands() entry that names a button. Commands that have only a menu entry get no
// button here; connectMenus wires them.
void frmMain::buildCreateNewPanel()
{
    Picture1 = new QFrame;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *layout = new QVBoxLayout(Picture1);
    auto *heading = new QLabel(QStringLiteral("Create New:"), Picture1);
    heading->setObjectName(QStringLiteral("lblCreateNew"));
    QFont headingFont(QStringLiteral("Arial"));
    // setPointSizeF is needed because 8.4 pt is fractional, and setPointSize takes only whole
    // points.
    headingFont.setPointSizeF(8.4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    QPalette yellow = heading->palette();
    // A light yellow: plain yellow is too faint on the panel's teal.
    yellow.setColor(QPalette::WindowText, QColor(255, 255, 160));
    heading->setPalette(yellow);
    layout->addWidget(heading);

    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSize(9);
    buttonFont.setBold(true);
    // The click lambda holds a reference to the command, so the range that createNewCommands()
    // returns must stay alive for as long as the button can be clicked.
    for (const CreateNewCommand &command : tiz::shell::createNewCommands()) {
        if (!command.button)
            continue;
        auto *newButton = new QPushButton(QString::fromLatin1(command.caption), Picture1);
        newButton->setObjectName(QString::fromLatin1(command.button));
        newButton->setToolTip(QString::fromLatin1(command.tooltip));
        newButton->setFont(buttonFont);
        newButton->setMinimumHeight(34);
        QPalette olive = newButton->palette();
        olive.setColor(QPalette::Button, QColor(192, 192, 0));
        newButton->setPalette(olive);
        // This sets only the design visibility; runCreateNew still checks the user's rights on
        // every click.
        newButton->setVisible(command.buttonVisible);
        layout->addWidget(newButton);
        connect(
            newButton, &QPushButton::clicked, this, [this, &command] { runCreateNew(command); });
    }
}

// Wires every menu entry and the help shortcut. connectDatabaseCommands runs first because it
// creates m_databaseHost, which its commands use. The on helper skips names that menuEntry cannot
// find, while the forwarded entries are connected without that check.
void frmMain::connectMenus()
{
    // Accepts either a member function or a lambda. This window is the connection's context, so
    // the connection ends with the window.
    const auto on = [this](const char *entry, auto handler) {
        if (QAction *action = menuEntry(QString::fromLatin1(entry)))
            connect(action, &QAction::triggered, this, handler);
    };
    connectDatabaseCommands();
    connectNavigationEntries();
    connectSortEntries();
    for (const QString &entry : kForwardedEntries) {
        connect(menuEntry(entry), &QAction::triggered, this, [this, entry] { forward(entry); });
    }
    for (const CreateNewCommand &command : tiz::shell::createNewCommands()) {
        if (command.menuEntry)
            on(command.menuEntry, [this, &command] { runCreateNew(command); });
    }
    on("mnuFormFont", &frmMain::mnuFormFont_Click);
    on("mnuOurCompany", &frmMain::mnuOurCompany_Click);
    on("mnuSecurity", &frmMain::mnuSecurity_Click);
    on("mnuAbout", &frmMain::mnuAbout_Click);
    on("mnuHelpContent", &frmMain::mnuHelpContent_Click);
    // Page setup is reachable from two entries, and both open the same printer dialog.
    on("mnuPrintSetup", &frmMain::mnuPrintSetup_Click);
    on("mnuFilePageSetup", &frmMain::mnuPrintSetup_Click);
    on("mnuFileSend", &frmMain::Label2_Click);
    on("mnuExit", &QWidget::close);
    // QKeySequence::HelpContents is the platform's help key, so help opens from anywhere in this
    // window without going through the menu.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &frmMain::mnuHelpContent_Click);
}

// Creates the database host and connects the File menu's database entries. mnuFileNew and
// mnuNewAccess250 create the same new file, while mnuNewAccess asks for the older format.
void frmMain::connectDatabaseCommands()
{
    // The lambdas dereference m_databaseHost when clicked, so the host must exist before any of
    // these entries can fire.
    m_databaseHost = std::make_unique<tiz::shell::MainDatabaseHost>(*this);
    const std::pair<const char *, std::function<void()>> commands[] = {
        { "mnuAccess7", [this] { OpenDatabaseFile(); } },
        { "mnuSQL7", [this] { OpenServerDatabase(); } },
        { "mnuFileNew", [this] { Module1::NewDatabaseFile(*m_databaseHost); } },
        { "mnuNewAccess250", [this] { Module1::NewDatabaseFile(*m_databaseHost); } },
        { "mnuNewAccess",
            [this] {
                Module1::NewDatabaseFile(*m_databaseHost, Module1::NewFileKind::OlderFormat);
            } },
        { "mnuNewSQL", [this] { Module1::NewServerDatabase(*m_databaseHost); } },
        { "mnuFileSaveAs", [this] { Module1::BackupDatabaseFile(*m_databaseHost); } },
        { "mnuBackupSQL", [this] { Module1::BackupServerDatabase(*m_databaseHost); } },
        { "mnuRestoreAccess", [this] { Module1::RestoreDatabaseFile(*m_databaseHost); } },
        { "mnuRestoreSQL", [this] { Module1::RestoreServerDatabase(*m_databaseHost); } },
        { "mnuUpgrade", [] { ModuleSQL::UpdateOldDatabase(); } },
        { "mnuLoadMDB", [this] { importPreviousDatabase(tiz::previousdb::LoadFromDatabaseFile); } },
        { "mnuLoadSQLdata",
            [this] { importPreviousDatabase(tiz::previousdb::LoadFromServerDatabase); } },
        { "mnuImportVostra", [this] { tiz::sibling::ImportFromSibling(*m_databaseHost); } },
    };
    // Each lambda copies run, because the commands array is local and is gone once this method
    // returns.
    for (const auto &[entry, run] : commands) {
        QAction *action = menuEntry(QString::fromLatin1(entry));
        // A checkable QAction flips its state before it emits triggered; flipping it back leaves
        // the mark as it was. Only mnuAccess7 and mnuSQL7 are check entries here.
        connect(action, &QAction::triggered, this, [this, action, run] {
            // The check marks tell the kind of database in use, not the click.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            try {
                run();
            } catch (const std::exception &error) {
                reportError(error);
            }
        });
    }
}

// Runs one of the previous-database loaders on the open connection. It does nothing when
// openConnection() fails or gConnection is null.
void frmMain::importPreviousDatabase(bool (*load)(tiz::db::Connection &))
{
    if (!openConnection() || !Module1::gConnection)
        return;
    // After an import the first entry of the navigation list is chosen, so
    // that what was added shows.
    if (load(*Module1::gConnection) && List1->count() > 0)
        List1->selectRow(0);
}

// The action's text, with the mnemonic removed and surrounding spaces trimmed, becomes the caption
// that selectByTab shows when the tab has no list row.
void frmMain::connectNavigationEntries()
{
    for (const NavigationEntry &entry : kNavigationEntries) {
        QAction *action = menuEntry(QString::fromLatin1(entry.entry));
        const int tab = entry.tab;
        connect(action, &QAction::triggered, this,
            [this, action, tab] { selectByTab(tab, tiz::withoutMnemonic(action->text()).trimmed()); });
    }
}

// SelectListItem on the navigation list; an entry whose tab has no row (the
// estimates a login may show) docks its own tab rather than the first row's.
void frmMain::selectByTab(int tab, const QString &caption)
{
    List1->show();
    // rowOfTab is negative for a tab that has no list row. In that case the caption goes to Label5
    // and ChangeTab docks the tab directly.
    if (List1->rowOfTab(tab) >= 0) {
        List1->selectTab(tab);
        return;
    }
    Label5->setText(caption);
    try {
        ChangeTab(tab);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

// mnuSorting is checkable, and Qt has already toggled it when triggered fires, so a checked entry
// reads "Sort Descending". Only tabs 2 to 10 pass the command on, the same range as kSortTabs.
void frmMain::connectSortEntries()
{
    QAction *sorting = menuEntry(QStringLiteral("mnuSorting"));
    connect(sorting, &QAction::triggered, this, [this, sorting] {
        sorting->setText(sorting->isChecked() ? QStringLiteral("Sort Descending")
                                              : QStringLiteral("Sort Ascending"));
        if (m_docked && PrevTabNumber >= 2 && PrevTabNumber <= 10)
            m_docked->runCommand(tiz::shell::DockedCommand::mnuSorting_Click);
    });
    for (const QString &entry : kSortEntries) {
        connect(menuEntry(entry), &QAction::triggered, this, [this, entry] {
            // For example, mnuByTotal gives column 5 + 1 = 6 on tab 8 and column 5 on tab 2. On
            // tab 11 it gives nothing, and the click is ignored.
            const std::optional<int> column = tiz::shell::sortColumn(entry, PrevTabNumber);
            if (m_docked && column)
                m_docked->headClick(*column);
        });
    }
}

// For example, mnuPrintInv runs cmdPrintLabel_Click on tab 2 and cmdBatchPrint_Click on tab 8.
// mnuViewInv finds no command on tab 2 and does nothing.
void frmMain::forward(const QString &entry)
{
    if (!m_docked)
        return;
    if (const std::optional<tiz::shell::DockedCommand> command
        = tiz::shell::forwardedCommand(entry, PrevTabNumber))
        m_docked->runCommand(*command);
}

// Fires the named entry as if it were clicked, which reaches whatever handler is connected to it;
// an unknown name is ignored.
void frmMain::runMenuEntry(const QString &name)
{
    if (QAction *action = menuEntry(name))
        action->trigger();
}

// Create New ---------------------------------------------------------------

void frmMain::runCreateNew(const CreateNewCommand &command)
{
    try {
        if (!openConnection())
            return;
        // A command hidden by the user's rights refuses to run, from any menu.
        if (!isCommandVisible(QString::fromLatin1(command.right)))
            return;
        // The request carries the command's editor, regim and manufacture values, with this window
        // as owner. If that editor is not installed, the command's missing text is shown instead.
        EditorRequest request;
        request.editor = QString::fromLatin1(command.editor);
        request.regim = QString::fromLatin1(command.regim);
        request.manufacture = command.manufacture;
        request.owner = this;
        if (!RecordEditors::isInstalled(request.editor)) {
            tiz::shell::showNotAvailable(QString::fromLatin1(command.missing));
            return;
        }
        const tiz::core::EditorResult result = RecordEditors::open(request);
        refreshAfterCreateNew(command, result.needSave);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

// WhenRowIs refreshes when the selected navigation row is the command's tab, whether or not
// anything was saved. The other mode needs the current tab to match and saved to be true. For
// example, with WhenRowIs, refreshTab 6, row 6 selected and PrevTabNumber 2, nothing is refreshed.
void frmMain::refreshAfterCreateNew(const CreateNewCommand &command, bool saved)
{
    const bool due = command.refresh == CreateNewCommand::Refresh::WhenRowIs
        ? List1->selectedTab() == command.refreshTab
        : PrevTabNumber == command.refreshTab && saved;
    // Only a list that is docked is refreshed.
    if (due && m_docked && PrevTabNumber == command.refreshTab)
        m_docked->runCommand(tiz::shell::DockedCommand::cmdRefresh_Click);
}

// The window's own commands ------------------------------------------------

void frmMain::mnuFormFont_Click()
{
    // If chooseFormsFont returns false, nothing changes. Errors bypass reportError here: the
    // override cursor is restored, the application beeps, and a box titled Error Message shows the
    // text.
    try {
        if (!tiz::shell::chooseFormsFont(*dlgCommonDialog))
            return;
        // The current entry is docked again in the new font.
        PrevTabNumber = 0;
        List1_Click(0);
    } catch (const std::exception &error) {
        QApplication::restoreOverrideCursor();
        QApplication::beep();
        tiz::ui::msgBox(
            QString::fromUtf8(error.what()), tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
    }
}

// Unlike mnuSecurity_Click, this opens the Company editor without calling openConnection() or
// checking the user's rights.
void frmMain::mnuOurCompany_Click()
{
    try {
        EditorRequest request;
        request.editor = QStringLiteral("Company");
        request.owner = this;
        if (!RecordEditors::isInstalled(request.editor)) {
            tiz::shell::showNotAvailable(QStringLiteral("The company form"));
            return;
        }
        RecordEditors::open(request);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmMain::mnuSecurity_Click()
{
    try {
        // The Security editor opens only with an open connection and when the user's rights show
        // mnuListCompany.
        if (!openConnection() || !isCommandVisible(QStringLiteral("mnuListCompany")))
            return;
        EditorRequest request;
        request.editor = QStringLiteral("Security");
        request.owner = this;
        if (!RecordEditors::isInstalled(request.editor)) {
            tiz::shell::showNotAvailable(QStringLiteral("The security form"));
            return;
        }
        RecordEditors::open(request);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmMain::mnuAbout_Click()
{
    // The About box runs modally on the stack and is destroyed when this method returns.
    frmAbout about(this);
    tiz::ui::execModal(about);
}

void frmMain::mnuHelpContent_Click()
{
    tiz::core::openHelp(windowTitle());
}

void frmMain::mnuPrintSetup_Click()
{
    try {
        dlgCommonDialog->DialogTitle = QStringLiteral("Page Setup");
        dlgCommonDialog->CancelError = true;
        dlgCommonDialog->hOwner = this;
        if (dlgCommonDialog->ShowPrinter() && !dlgCommonDialog->printer().isValid())
            tiz::ui::msgBox(QStringLiteral("The chosen printer cannot be used."),
                tiz::ui::vbOKOnly | tiz::ui::vbExclamation);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmMain::Label2_Click()
{
    // A parentless About form is built only to read its version label. The subject reads "From",
    // then the app title and that version, and the third argument is empty.
    frmAbout about;
    Module1::OpenMailTo(kSupportEmail,
        QStringLiteral("From ") + Module1::gAppTitle + QLatin1Char(' ') + about.lblVersion->text(),
        QString());
}

void frmMain::Label3_Click()
{
    Module1::ShellOpen(this, kSupportWeb);
}
