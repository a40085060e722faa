/*
 * Implements the main window. It builds the toolbar, header bar, navigation list, docking area and
 * status line, reads connection settings from section InventoryMain, and docks one list form at a
 * time. A navigation click runs List1_Click, then ChangeTab. ChangeTab closes the docked form
 * (saving its state), opens the connection, docks the dashboard or the form from findTab's row,
 * and records the result in PrevTabNumber, which drives the tab menus and the contact line.
 * releaseDockedForm and redockReleased carry a tab and the user's choices across a temporary
 * connection close. The MainWindowCommands overrides let login rights show, hide, enable and fill
 * commands and navigation rows by object name.
 */
#include "shell/frmmain.h"

#include "controls/commondlg.h"
#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/connection/connectionsecrets.h"
#include "core/connection/connectionstring.h"
#include "core/connection/database.h"
#include "core/database/databasesettings.h"
#include "core/settings/encryption.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "core/windows/applymainfont.h"
#include "core/windows/placement/maincaption.h"
#include "core/windows/dialogs/pause.h"
#include "core/windows/waitcursor.h"
#include "platform/app/applicationfolder.h"
#include "platform/ui/dialogs.h"
#include "core/windows/dialogs/frmloginsql.h"
#include "shell/dashboard/dashboardpanel.h"
#include "shell/database/maindatabasehost.h"
#include "shell/docking/dockedforms.h"
#include "shell/docking/tabdescriptor.h"
#include "shell/menus/mainmenus.h"
#include "shell/menus/tabmenus.h"
#include "shell/navigationlist.h"
#include "shell/notavailable.h"
#include "shell/startup.h"
#include "shell/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using tiz::shell::DockedForms;
using tiz::shell::TabDescriptor;

namespace {

// Every key this file reads or writes (Type, Database, Action, Panel, Password, Server and others)
// lives in this section of the main settings file.
const QString kSection = QStringLiteral("InventoryMain");
const QColor kBackground(0, 128, 128);

QString mainSetting(const QString &key, const QString &defaultValue)
{
    return modINI::GetProfileValue(modINI::MainSettingsPath(), kSection, key, defaultValue);
}

// On failure the message goes to error when one is given; List1_Click passes none, so its write
// failures go unreported.
bool putMainSetting(const QString &key, const QString &value, QString *error = nullptr)
{
    return modINI::PutProfileValue(modINI::MainSettingsPath(), kSection, key, value, error);
}

QString defaultDatabasePath()
{
    return tiz::ApplicationFolder::filePath(QStringLiteral("Invent.idb"));
}

// restoreNavigation adds these rows in this order, so the saved Action row indexes them; load's
// default Action "1" selects row 1, "Vendors", tab 2.
struct NavigationRow
{
    const char *caption;
    int tab;
};

// The entries of a window without a login's rights.
constexpr NavigationRow kNavigationRows[] = {
    { " Items", 10 },
    { "Vendors", 2 },
    { "Receiving", 4 },
    { "Customers", 6 },
    { "Shipping", 8 },
    { "Locations", 1 },
    { "Transfers", 23 },
    { "Reports", 11 },
};

// Auto-fill is needed for the Window colour to be painted at all; without it a plain QWidget draws
// nothing behind its children.
void paint(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

const QString frmMain::kSupportEmail = QStringLiteral("support@rivirized.example");
const QString frmMain::kSupportWeb = QStringLiteral("https://www.rivirized.example");

// The default opener calls Module1::OpenConnection; setConnectionOpener can replace it.
// buildWindow runs before connectMenus and the MainWindowCommands install, so every widget and
// menu they reach by name already exists.
frmMain::frmMain()
    : m_openConnection([] { return Module1::OpenConnection(); })
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Module1::gAppTitle);
    Module1::InstallMainCaption([this](const QString &caption) { setWindowTitle(caption); });
    buildWindow();
    connectMenus();
    tiz::core::MainWindowCommands::install(this);
}

// The window is uninstalled only if it is still the installed target, so another window's
// registration is left alone. The docked form's state is saved, and the caption callback, which
// captures this, is cleared before the window is gone.
frmMain::~frmMain()
{
    if (tiz::core::MainWindowCommands::installed() == this)
        tiz::core::MainWindowCommands::install(nullptr);
    closeDockedForm();
    Module1::InstallMainCaption({});
    if (Module1::gMainForm == this)
        Module1::gMainForm = nullptr;
}

void frmMain::setConnectionOpener(std::function<bool()> opener)
{
    m_openConnection = std::move(opener);
}

// Returns false when no opener is set. Because ChangeTab calls it on every tab change, it also
// opens the connection on demand.
bool frmMain::openConnection()
{
    return m_openConnection && m_openConnection();
}

// Top to bottom the window holds the toolbar (Frame1), the header bar (Picture3), the body
// (navigation column and docking area) and the status line. The menu pointers are looked up by
// object name from MainMenus.
void frmMain::buildWindow()
{
    m_menus = std::make_unique<tiz::shell::MainMenus>(menuBar());
    mnuAccess7 = m_menus->action(QStringLiteral("mnuAccess7"));
    mnuSQL7 = m_menus->action(QStringLiteral("mnuSQL7"));
    mnuInvoice = m_menus->menu(QStringLiteral("mnuInvoice"));

    auto *central = new QWidget(this);
    paint(central, kBackground);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildToolbar();
    column->addWidget(Frame1);

    // The header starts in the colour headerColour gives tabs 1 and 8; List1_Click repaints it
    // after each click.
    Picture3 = new QFrame(central);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    paint(Picture3, QColor(128, 0, 0));
    Label5 = new QLabel(Picture3);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont headerFont(QStringLiteral("Arial"));
    headerFont.setPointSizeF(13.8);
    headerFont.setBold(true);
    Label5->setFont(headerFont);
    QPalette headerText = Label5->palette();
    // The header text takes the platform's highlighted-text colour so it contrasts with the dark
    // header bar.
    headerText.setColor(
        QPalette::WindowText, QApplication::palette().color(QPalette::HighlightedText));
    Label5->setPalette(headerText);
    auto *header = new QVBoxLayout(Picture3);
    header->setContentsMargins(8, 4, 8, 4);
    header->addWidget(Label5);
    column->addWidget(Picture3);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftColumn());
    // Stretch 1 gives the docking area all spare width; the navigation list is fixed at 150
    // pixels.
    body->addWidget(buildDockingArea(), 1);
    column->addLayout(body, 1);

    StatusBar1 = new StatusLine(central);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    column->addWidget(StatusBar1);
    dlgCommonDialog = new CommonDlg(central);
    dlgCommonDialog->setObjectName(QStringLiteral("dlgCommonDialog"));
    dlgCommonDialog->hide();
    setCentralWidget(central);
    // The lookups go through lambdas, so TabMenus resolves names each time it applies a tab,
    // against the menus and buttons that exist then.
    m_tabMenus = std::make_unique<tiz::shell::TabMenus>(
        [this](const QString &name) { return menuEntry(name); },
        [this](const QString &name) -> QWidget * { return button(name); });
}

QWidget *frmMain::buildLeftColumn()
{
    auto *left = new QWidget;
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(3, 3, 0, 0);
    List1 = new NavigationList(left);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Navigation"));
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSize(9);
    listFont.setBold(true);
    List1->setFont(listFont);
    List1->setFixedWidth(150);
    // Every row choice arrives as index 0, the only index List1_Click acts on.
    connect(List1, &NavigationList::rowChosen, this, [this] { List1_Click(0); });
    layout->addWidget(List1, 1);
    // This must set Picture1 before the next line adds it to the layout.
    buildCreateNewPanel();
    layout->addWidget(Picture1);
    return left;
}

QWidget *frmMain::buildDockingArea()
{
    auto *area = new QWidget;
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);

    // Picture2 and Picture4 share grid cell (0, 0), so the dashboard lies over the docking panel;
    // showDashboard raises it, and ChangeTab hides it before docking anything else.
    Picture2 = new QWidget(area);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    paint(Picture2, kBackground);
    auto *docking = new QVBoxLayout(Picture2);
    docking->setContentsMargins(0, 0, 0, 2);
    // The contact line fills the panel while nothing is docked.
    m_contactLine = new QWidget(Picture2);
    auto *contactColumn = new QVBoxLayout(m_contactLine);
    auto *contact = new QHBoxLayout;
    Label4 = new QLabel(QStringLiteral("E-mail:"), m_contactLine);
    Label4->setObjectName(QStringLiteral("Label4"));
    // Light on the dark panel, so that it reads.
    QPalette light = Label4->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    Label4->setPalette(light);
    // The href values only trigger linkActivated; the connected click handlers take no argument,
    // so the href text itself is dropped.
    Label2
        = new QLabel(QStringLiteral("<a href=\"mail\">%1</a>").arg(kSupportEmail), m_contactLine);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAccessibleName(kSupportEmail);
    Label3 = new QLabel(QStringLiteral("<a href=\"web\">%1</a>").arg(kSupportWeb), m_contactLine);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAccessibleName(kSupportWeb);
    connect(Label2, &QLabel::linkActivated, this, &frmMain::Label2_Click);
    connect(Label3, &QLabel::linkActivated, this, &frmMain::Label3_Click);
    contact->addStretch(1);
    contact->addWidget(Label4);
    contact->addWidget(Label2);
    contact->addSpacing(20);
    contact->addWidget(Label3);
    contact->addStretch(1);
    contactColumn->addStretch(1);
    contactColumn->addLayout(contact);
    docking->addWidget(m_contactLine, 1);
    stack->addWidget(Picture2, 0, 0);

    Picture4 = new DashboardPanel(area);
    Picture4->hide();
    // The dashboard's purchase-order check succeeds only when the connection opens and the login's
    // rights have left cmdNewPorder visible.
    Picture4->setPurchaseOrderCheck(
        [this] { return openConnection() && isCommandVisible(QStringLiteral("cmdNewPorder")); });
    stack->addWidget(Picture4, 0, 0);
    return area;
}

// Window placement ---------------------------------------------------------

void frmMain::closeEvent(QCloseEvent *event)
{
    // Form_QueryUnload / Form_Unload: the docked list keeps its state, the
    // connection is closed, the placement is kept.
    Picture2->hide();
    // This runs before the connection closes, so the docked form can still save its state while
    // the connection is open.
    closeDockedForm();
    if (Module1::gConnection) {
        Module1::CloseConnection();
        // The caption is reset only when a connection was open.
        Module1::SetMainCaption(QStringLiteral("Rivirized Izeziv"));
    }
    if (!tiz::shell::WindowPlacement::save(*this))
        tiz::ui::msgBox(QStringLiteral("The window placement cannot be stored."));
    // The close always proceeds; a failed placement save is only reported.
    event->accept();
}

// Loading ------------------------------------------------------------------

void frmMain::load()
{
    // Any std::exception stops the remaining steps and is shown once; earlier steps, such as the
    // restored placement, stay in effect.
    try {
        tiz::shell::WindowPlacement::restore(*this);
        setWindowTitle(Module1::gAppTitle);
        InstallStarterDatabase();
        LoadConnectionSettings(mainSetting(QStringLiteral("Type"), QStringLiteral("0")));
        restoreNavigation();
        List1->show();

        bool isNumber = false;
        // Examples: "abc" or "-3" becomes row 1, and "12" with eight rows becomes row 0. With an
        // empty list nothing is selected.
        int row
            = mainSetting(QStringLiteral("Action"), QStringLiteral("1")).trimmed().toInt(&isNumber);
        if (!isNumber || row < 0)
            row = 1;
        // A remembered entry that the list no longer has docks the first one.
        if (row >= List1->count())
            row = 0;
        if (List1->count() > 0)
            List1->selectRow(row);
        StatusBar1->setStext(QStringLiteral("Main form of Rivirized Izeziv"));
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmMain::InstallStarterDatabase()
{
    const QString starter = tiz::ApplicationFolder::filePath(QStringLiteral("Dinvent.ddb"));
    const QString database = defaultDatabasePath();
    // An existing Invent.idb is never overwritten, and nothing happens without the starter file.
    // The pause follows only a successful copy.
    if (!QFileInfo(starter).isFile() || QFileInfo::exists(database))
        return;
    if (QFile::copy(starter, database))
        Module1::Pause(1);
}

void frmMain::LoadConnectionSettings(const QString &kind)
{
    // Both checks are cleared first, so at most one is checked afterwards, and neither is for a
    // kind other than 0, 1 or 2.
    mnuAccess7->setChecked(false);
    mnuSQL7->setChecked(false);

    QString path = mainSetting(QStringLiteral("Database"), defaultDatabasePath());
    if (!QFileInfo(path).isFile())
        path = defaultDatabasePath();
    // When the default file is also missing, the user is asked to pick one. A confirmed choice has
    // already reloaded the settings as kind "1", so this call stops. After a cancel it continues
    // and records the missing path.
    if (!QFileInfo(path).isFile() && OpenDatabaseFile())
        return;

    QString error;
    // The writes short-circuit: if Database fails, Type is not written, and the single message
    // shows the first error.
    if (!putMainSetting(QStringLiteral("Database"), path, &error)
        || !putMainSetting(QStringLiteral("Type"), kind, &error))
        tiz::ui::msgBox(error);

    bool isNumber = false;
    const int kindNumber = kind.trimmed().toInt(&isNumber);
    if (!isNumber) {
        // The conversion error of a kind that is no number, as the handler shows it.
        tiz::ui::msgBox(QStringLiteral("Type mismatch"));
        return;
    }
    // Kinds 0 and 1 are files: the path fills the database argument, and login, password and
    // server are empty. Any other number, e.g. 3, leaves gConnectionString as it was.
    if (kindNumber == 0 || kindNumber == 1) {
        mnuAccess7->setChecked(true);
        Module1::gConnectionString = Module1::BuildConnectionString(kind, path, {}, {}, {});
    } else if (kindNumber == 2) {
        mnuSQL7->setChecked(true);
        Module1::DatabaseSettings::applyServerAnswerLimit();
        QString key = Module1::ConnectionSecrets::passwordCipherKey();
        // The password is stored enciphered and is deciphered here with the key from
        // ConnectionSecrets; an absent password deciphers from an empty string.
        const QString password
            = Encryption::DecipherText(mainSetting(QStringLiteral("Password"), {}), key);
        const QString database
            = mainSetting(QStringLiteral("DatabaseSQL"), QStringLiteral("inventory"));
        const QString login = mainSetting(QStringLiteral("UserID"), QStringLiteral("sa"));
        const QString server = mainSetting(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        Module1::gConnectionString
            = Module1::BuildConnectionString(kind, database, login, password, server);
    }
}

bool frmMain::OpenDatabaseFile()
{
    const QString chosen = tiz::ui::openFileName(QStringLiteral("Open Company database"),
        QStringLiteral("Database Files (*.idb)"),
        mainSetting(QStringLiteral("Database"), tiz::ApplicationFolder::path()));
    if (chosen.isEmpty())
        return false;
    QString error;
    if (!putMainSetting(
            QStringLiteral("Database"), QLatin1Char('\'') + chosen + QLatin1Char('\''), &error))
        tiz::ui::msgBox(error);
    // The old connection is closed, and PrevTabNumber is set to 0 so the next selection docks
    // again even if it is the same tab.
    Module1::CloseConnection();
    PrevTabNumber = 0;
    LoadConnectionSettings(QStringLiteral("1"));
    openConnection();
    List1->show();
    // During start-up the list has no rows yet; the load docks its entry.
    if (List1->count() > 1)
        List1->selectRow(1);
    return true;
}

void frmMain::OpenServerDatabase()
{
    if (!frmLoginSQL::Ask())
        return;
    // Closed first, so that the other database is opened as a first open;
    // the settings just typed are loaded before the main panel reads
    // anything (after a failed login it would try the old ones again).
    Module1::CloseConnection();
    LoadConnectionSettings(QStringLiteral("2"));
    // One attempt: a refused login is reported once. The main panel opens
    // on the connection just made (it would otherwise try again).
    if (!openConnection()) {
        // After a refused login nothing is docked, the menus take tab 0's state and the contact
        // line shows again.
        closeDockedForm();
        PrevTabNumber = 0;
        ApplyTabMenus(0);
        m_contactLine->setVisible(true);
        return;
    }
    // Tab 12 is docked first, then PrevTabNumber is reset so List1_Click docks the selected
    // navigation entry in its place, even if that entry is tab 12.
    cmdMainForm_Click();
    PrevTabNumber = 0;
    List1_Click(0);
}

// Navigation and docking ---------------------------------------------------

void frmMain::List1_Click(int Index)
{
    // Only index 0 acts; any other index returns before the header, settings or docking change.
    if (Index != 0)
        return; // the second list never has rows
    // With no current row, row is -1 and the header label is cleared.
    const int row = List1->currentRow();
    const int tab = List1->selectedTab();
    Label5->setText(row >= 0 && List1->item(row) ? List1->item(row)->text() : QString());
    // The current colour is taken before docking, so a tab without a header colour keeps it.
    QColor colour = Picture3->palette().color(QPalette::Window);
    {
        // The wait cursor ends with this block, before the header is repainted, and an exception
        // from ChangeTab is reported without stopping the rest.
        Module1::WaitCursor hourglass;
        try {
            ChangeTab(tab);
        } catch (const std::exception &error) {
            reportError(error);
        }
    }
    if (const std::optional<QColor> chosen = tiz::shell::headerColour(tab))
        colour = *chosen;
    // For tab 10 with no connection, the click is not saved and the header is not repainted.
    if (tab == 10 && !openConnection())
        return;
    putMainSetting(QStringLiteral("Panel"), QString::number(Index));
    // Example: choosing "Vendors" saves Action 1, and the header turns QColor(0, 0, 128), the
    // colour for tab 2.
    putMainSetting(QStringLiteral("Action"), QString::number(row));
    paint(Picture3, colour);
}

void frmMain::ChangeTab(int TabNumber)
{
    // The same entry again is nothing to do while its list is still there;
    // a list the user closed (Esc) docks again.
    const bool listClosed = m_docked && m_docked->widget() && m_docked->widget()->isHidden();
    if (TabNumber == PrevTabNumber && !listClosed)
        return;
    Picture4->hide();
    // Whether the connection is open is decided before the old form closes; without it no tab
    // docks.
    const bool connected = openConnection();
    // The list docked before keeps its state and goes before the next one
    // reads the same settings and menus.
    closeDockedForm();
    bool docked = false;
    if (connected) {
        // Only kDashboardTab shows the dashboard; a number findTab does not know, such as 14,
        // leaves nothing docked.
        if (TabNumber == tiz::shell::kDashboardTab)
            docked = showDashboard();
        else if (const TabDescriptor *tab = tiz::shell::findTab(TabNumber))
            docked = dockForm(*tab);
    }
    // A tab that did not dock leaves nothing docked, so choosing it again
    // tries again.
    PrevTabNumber = docked ? TabNumber : 0;
    ApplyTabMenus(PrevTabNumber);
    // Without a company (no database open) the title is the application's.
    Module1::SetMainCaption(Module1::gCompanyName.isEmpty()
            ? Module1::gAppTitle
            : Module1::gAppTitle + QStringLiteral(": ") + Module1::gCompanyName);
    // The contact line shows only while nothing is docked.
    m_contactLine->setVisible(PrevTabNumber == 0);
}

bool frmMain::dockForm(const TabDescriptor &tab)
{
    // The not-available message has two causes: the form kind is not installed, or create returns
    // no form.
    if (!DockedForms::isInstalled(tab.kind)) {
        tiz::shell::showNotAvailable(QString::fromLatin1(tab.missing));
        return false;
    }
    Picture2->show();
    StatusBar1->setStext(QString::fromLatin1(tab.statusText));
    setWindowTitle(Module1::gAppTitle + QString::fromLatin1(tab.titleText));

    tiz::shell::DockRequest request;
    request.tab = tab.tab;
    request.regim = QString::fromLatin1(tab.regim);
    // everyParty tabs ask for -1; the others keep 0.
    request.pbCustomer = tab.everyParty ? -1 : 0;
    request.panel = Picture2;
    request.listMenu = mnuInvoice;
    request.background = kBackground;
    std::unique_ptr<tiz::shell::DockedForm> form = DockedForms::create(tab.kind, request);
    if (!form) {
        tiz::shell::showNotAvailable(QString::fromLatin1(tab.missing));
        return false;
    }
    QWidget *widget = form->widget();
    // Reparenting and Qt::Widget turn the form into a child of the docking panel rather than a
    // window of its own.
    widget->setParent(Picture2);
    widget->setWindowFlags(Qt::Widget);
    // When load fails, the form is destroyed on return and m_docked stays empty.
    if (!form->load())
        return false;
    // Index 0 places the form above the contact line, which ChangeTab hides once a tab is docked.
    static_cast<QVBoxLayout *>(Picture2->layout())->insertWidget(0, widget, 1);
    if (tab.mainFont)
        Module1::ApplyMainFont(widget);
    widget->show();
    m_docked = std::move(form);
    return true;
}

bool frmMain::showDashboard()
{
    if (!Module1::gConnection)
        return false;
    Picture4->show();
    Picture4->raise();
    // If the fill fails, the dashboard is hidden again, so the docking panel shows.
    if (!Picture4->FillDashboard(*Module1::gConnection)) {
        Picture4->hide();
        return false;
    }
    return true;
}

void frmMain::closeDockedForm()
{
    if (!m_docked)
        return;
    // m_docked is emptied before saveState runs, so the window has no docked form during the save;
    // the DockedForm object is destroyed on return.
    std::unique_ptr<tiz::shell::DockedForm> form = std::move(m_docked);
    form->saveState();
    if (QWidget *widget = form->widget())
        widget->hide();
}

void frmMain::cmdMainForm_Click()
{
    try {
        ChangeTab(tiz::shell::kMainFormTab);
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void frmMain::releaseDockedForm()
{
    // While an entry is pending, further calls do nothing, so the first release is kept.
    if (m_released)
        return;
    // The choices are taken before closing, while the form still exists; with nothing docked, tab
    // 0 and empty choices are stored.
    ReleasedEntry released { PrevTabNumber, m_docked ? m_docked->userChoices() : std::any() };
    closeDockedForm();
    // Nothing is docked until the entry comes back.
    PrevTabNumber = 0;
    m_released = std::move(released);
}

void frmMain::redockReleased()
{
    if (!m_released)
        return;
    // The entry is taken out before the checks, so it is used once even when nothing is docked
    // again.
    const ReleasedEntry released = std::move(*m_released);
    m_released.reset();
    // Tab 0 means nothing was docked at release; a docked form or a non-zero PrevTabNumber means
    // another entry was chosen since.
    if (released.tab == 0 || m_docked || PrevTabNumber != 0)
        return;
    try {
        ChangeTab(released.tab);
    } catch (const std::exception &error) {
        reportError(error);
        return;
    }
    // Choices go back only when the same tab ended up docked.
    if (m_docked && PrevTabNumber == released.tab && released.choices.has_value())
        m_docked->restoreUserChoices(released.choices);
}

void frmMain::ApplyTabMenus(int tab)
{
    // Passes a Module1 global flag along with the tab; tab 0 gives the state with nothing docked.
    m_tabMenus->apply(tab, Module1::gNoQuickBooks);
}

void frmMain::reportError(const std::exception &error)
{
    // Pops one override cursor, so the message box does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    tiz::ui::msgBox(QString::fromUtf8(error.what()));
}

// Rights -------------------------------------------------------------------

QAction *frmMain::menuEntry(const QString &name) const
{
    return m_menus->action(name);
}

QPushButton *frmMain::button(const QString &name) const
{
    // An empty name returns null without searching the children.
    return name.isEmpty() ? nullptr : findChild<QPushButton *>(name);
}

void frmMain::setCommandVisible(const QString &objectName, bool visible)
{
    // A menu entry takes precedence over a button with the same object name; an unknown name
    // changes nothing.
    if (QAction *action = menuEntry(objectName))
        action->setVisible(visible);
    else if (QPushButton *target = button(objectName))
        target->setVisible(visible);
}

void frmMain::setCommandEnabled(const QString &objectName, bool enabled)
{
    if (QAction *action = menuEntry(objectName))
        action->setEnabled(enabled);
    else if (QPushButton *target = button(objectName))
        target->setEnabled(enabled);
}

bool frmMain::isCommandVisible(const QString &objectName) const
{
    if (const QAction *action = menuEntry(objectName))
        return action->isVisible();
    // isHidden reflects the button's own flag, so a button inside a hidden panel still counts as
    // visible. An unknown name counts as not visible.
    if (const QPushButton *target = button(objectName))
        return !target->isHidden();
    return false;
}

bool frmMain::isCommandEnabled(const QString &objectName) const
{
    if (const QAction *action = menuEntry(objectName))
        return action->isEnabled();
    if (const QPushButton *target = button(objectName))
        return target->isEnabled();
    return false;
}

void frmMain::clearNavigation()
{
    List1->clearRows();
}

void frmMain::addNavigationRow(const QString &caption, int tabNumber)
{
    List1->addRow(caption, tabNumber);
}

void frmMain::restoreNavigation()
{
    // The list is cleared first, so repeated calls never duplicate rows.
    List1->clearRows();
    for (const NavigationRow &row : kNavigationRows)
        List1->addRow(QString::fromLatin1(row.caption), row.tab);
}
