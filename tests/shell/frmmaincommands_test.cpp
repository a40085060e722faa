// The main window's menus per tab, the rights a login applies through
// MainWindowCommands, and the "Create New:" commands.
#include "core/settings/globals.h"
#include "core/settings/mainfontsettings.h"
#include "fakedockedforms.h"
#include "shell/frmmain.h"
#include "shell/navigationlist.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using tiz::core::MainWindowCommands;
using tiz::shell::DockedCommand;
using tiz::test::FakeDockedForms;
using tiz::test::FakeEditor;

namespace {

// Fixture for the command tests: it writes Invent.idb so load() finds a database, gives the window
// an opener that returns connects so a test can cut the connection later, and clears the dock log
// that load() left. forms is declared before window, so its factories are installed before the
// window loads and stay installed until after the window is destroyed.
class CommandsTest : public ::testing::Test
{
protected:
    CommandsTest()
    {
        folder.writeFile("Invent.idb", "db");
        window.setConnectionOpener([this] { return connects; });
        window.load();
        forms.log.clear();
    }
    // gNoQuickBooks is global and one test sets it, so it is reset after each test.
    ~CommandsTest() override { Module1::gNoQuickBooks = false; }

    bool shown(const char *entry) { return window.menuEntry(entry)->isVisible(); }
    QString text(const char *entry) { return window.menuEntry(entry)->text(); }
    // choose selects the navigation row of a tab; rowOfTab gives -1 for a tab with no row.
    void choose(int tab) { window.List1->selectRow(window.List1->rowOfTab(tab)); }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    bool connects = true;
    FakeDockedForms forms;
    frmMain window;
};

TEST_F(CommandsTest, EachTabSetsTheListMenu)
{
    struct Case
    {
        int tab;
        QString listMenu; // empty: the list menu is hidden
        QStringList shownEntries;
        QStringList hiddenEntries;
    };
    // Tab 11 has no list menu: mnuInvoice is hidden while the report and font entries are shown.
    const Case cases[] = {
        { 1, "&Warehouse",
            { "mnuNewInv", "mnuFind", "mnuExport", "mnuImport", "mnuImportQuickBooks" },
            { "mnuCustList", "mnuPrintInv", "mnuPrintList", "mnuPrintSetup", "mnuViewInv" } },
        { 23, "Transfers", { "mnuPrintInv", "mnuPrintList" },
            { "mnuCustList", "mnuExport", "mnuExportQB", "mnuImport", "mnuImportQuickBooks",
                "mnuImportXLS" } },
        { 6, "&Customers",
            { "mnuCustList", "mnuPrintInv", "mnuPrintList", "mnuImportXLS", "mnuExportQB" },
            { "mnuViewInv" } },
        { 11, "", { "mnuReport", "mnuFonts" }, { "mnuInvoice", "mnuSortingN" } },
        { 4, "Receivers", { "mnuCustList" },
            { "mnuReport", "mnuFonts", "mnuExportQB", "mnuImportQuickBooks" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        // ApplyTabMenus is called directly, without choosing a row, so only the menus change.
        window.ApplyTabMenus(c.tab);
        EXPECT_EQ(shown("mnuInvoice"), !c.listMenu.isEmpty());
        if (!c.listMenu.isEmpty()) {
            EXPECT_EQ(window.mnuInvoice->title(), c.listMenu);
        }
        for (const QString &entry : c.shownEntries)
            EXPECT_TRUE(window.menuEntry(entry)->isVisible()) << entry.toStdString();
        for (const QString &entry : c.hiddenEntries)
            EXPECT_FALSE(window.menuEntry(entry)->isVisible()) << entry.toStdString();
    }
}

// Switching to tab 6 after 23 must bring back the captions and entries 23 changed; tab 5 then
// turns the customer entry into "Vendor &Data" but keeps the print caption "Label".
TEST_F(CommandsTest, CaptionsComeBackAfterATabThatHidThem)
{
    window.ApplyTabMenus(23);
    window.ApplyTabMenus(6);
    EXPECT_EQ(text("mnuCustList"), "Customer &Data");
    EXPECT_EQ(text("mnuPrintInv"), "Label");
    EXPECT_TRUE(shown("mnuPrintList"));
    // Tab 5 leaves the print caption as the previous set-up had it.
    window.ApplyTabMenus(5);
    EXPECT_EQ(text("mnuPrintInv"), "Label");
    EXPECT_EQ(text("mnuCustList"), "Vendor &Data");
}

TEST_F(CommandsTest, WithoutQuickBooksItsEntriesStayHiddenOnEveryTab)
{
    // With the flag set, mnuExportQB and mnuImportQuickBooks stay hidden whichever tab's menus are
    // applied.
    Module1::gNoQuickBooks = true;
    for (int tab : { 1, 2, 4, 6, 8, 10, 12, 21, 25 }) {
        window.ApplyTabMenus(tab);
        EXPECT_FALSE(shown("mnuExportQB")) << tab;
        EXPECT_FALSE(shown("mnuImportQuickBooks")) << tab;
    }
}

TEST_F(CommandsTest, RightsActThroughTheInstalledInterface)
{
    // The installed interface is the window itself.
    MainWindowCommands *rights = MainWindowCommands::installed();
    ASSERT_EQ(rights, &window);

    // Hiding a list entry leaves the navigation row; the login rebuilds the list.
    rights->setCommandVisible("mnuListProduct", false);
    // After hiding the product list entry, List1 still has its 8 rows.
    EXPECT_EQ(window.List1->count(), 8);
    rights->clearNavigation();
    // The rebuilt list has Receiving (tab 4) at row 0 and Vendors (tab 2) at row 1, so selecting
    // row 1 makes tab 2 current and tab 10 has no row.
    rights->addNavigationRow("Receiving", 4);
    rights->addNavigationRow("Vendors", 2);
    EXPECT_EQ(forms.log, QStringList {}); // rebuilding the list docks nothing
    EXPECT_EQ(window.List1->rowOfTab(10), -1);
    window.List1->selectRow(1);
    EXPECT_EQ(window.PrevTabNumber, 2);

    rights->setCommandEnabled("mnuListVendor", false);
    EXPECT_FALSE(rights->isCommandEnabled("mnuListVendor"));
    // Disabling leaves the entry visible: enabled and visible are kept apart.
    EXPECT_TRUE(rights->isCommandVisible("mnuListVendor"));
    rights->setCommandVisible("cmdnewInvoice", false);
    EXPECT_FALSE(rights->isCommandVisible("cmdnewInvoice"));
    // Hiding cmdnewInvoice leaves cmdInvoice shown; cmdNewPorder reads as hidden without being
    // set, and an unknown name reads as hidden rather than failing.
    EXPECT_TRUE(rights->isCommandVisible("cmdInvoice"));
    EXPECT_FALSE(rights->isCommandVisible("cmdNewPorder"));
    EXPECT_FALSE(rights->isCommandVisible("noSuchCommand"));
}

TEST_F(CommandsTest, TheEstimatesEntryDocksTheEstimateList)
{
    // The Estimates entry starts hidden, so it is shown before it is run.
    MainWindowCommands::installed()->setCommandVisible("mnuListEstimates", true);
    window.runMenuEntry("mnuListEstimates");
    EXPECT_EQ(window.PrevTabNumber, 25);
    EXPECT_EQ(window.Label5->text(), "Estimates");
    // The lines from the third on show tab 25 created in Estimate mode with pbCustomer -1, then
    // loaded.
    EXPECT_EQ(forms.log.mid(2), QStringList({ "create 25 Estimate -1", "load 25" }));
}

TEST_F(CommandsTest, ListEntriesChooseTheirNavigationRow)
{
    window.runMenuEntry("mnuListCustomer");
    EXPECT_EQ(window.PrevTabNumber, 6);
    // The customer list entry selects tab 6's navigation row.
    EXPECT_EQ(window.List1->currentRow(), window.List1->rowOfTab(6));
    // The lookup lists have no rows anywhere: nothing happens.
    forms.log.clear();
    // Payment terms have no navigation row, so the entry docks nothing.
    window.runMenuEntry("mnuListPaymentTerms");
    EXPECT_TRUE(forms.log.isEmpty());
}

// When the docked list is refreshed after a new record, by the command's rule.
TEST_F(CommandsTest, CreateNewRefreshesTheDockedListByItsRule)
{
    struct Case
    {
        const char *what;
        const char *command; // a button or a New menu entry
        const char *editor;
        int dockedTab;
        bool saved;
        // refreshed means the docked list receives exactly one cmdRefresh_Click.
        bool refreshed;
    };
    // First case worked: cmdNewVendor with the vendor list docked at tab 2 refreshes it even
    // though the editor answers unsaved, while a saved customer leaves the same list alone.
    const Case cases[] = {
        { "a vendor refreshes the vendor list even unsaved", "cmdNewVendor", "CustDet", 2, false,
            true },
        { "a customer leaves the vendor list alone", "mnuNewCustomer", "CustDet", 2, true, false },
        { "an unsaved invoice leaves the invoice list alone", "mnuNewInvoice", "Invoice", 8, false,
            false },
        { "a saved invoice refreshes the invoice list", "cmdnewInvoice", "Invoice", 8, true, true },
        { "a point-of-sale receipt refreshes the invoice list", "cmdSaleReceipt", "frmPOS", 8,
            false, true },
        { "an item refreshes the item list", "mnuNewProduct", "ProduDet", 10, false, true },
        { "a saved transfer refreshes the transfer list", "mnuNewTransfer", "InvoiceO", 23, true,
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fake editor for this case answers with saved and is removed at the end of the
        // iteration.
        FakeEditor editor(c.editor, c.saved);
        choose(c.dockedTab);
        // The log is cleared after docking, so only what the command does is compared.
        forms.log.clear();
        // A command is run as a menu entry when one has that name, else its button is clicked.
        if (window.menuEntry(c.command))
            window.runMenuEntry(c.command);
        else
            window.button(c.command)->click();
        ASSERT_EQ(editor.requests.size(), 1);
        // Every Create New asks for a new record: key -1, party -1 and isNew.
        EXPECT_EQ(editor.requests[0].key, -1);
        EXPECT_EQ(editor.requests[0].party, -1);
        EXPECT_TRUE(editor.requests[0].isNew);
        // A refresh shows as one line from FakeDockedForms::run, e.g. tab 8 with cmdRefresh_Click
        // for a saved invoice.
        EXPECT_EQ(forms.log,
            c.refreshed
                ? QStringList { FakeDockedForms::run(c.dockedTab, DockedCommand::cmdRefresh_Click) }
                : QStringList {});
    }
}

// The same Invoice editor serves both commands; each request carries its record kind in regim.
TEST_F(CommandsTest, CreateNewAsksTheEditorForItsKindOfRecord)
{
    FakeEditor editor("Invoice");
    window.button("cmdnewInvoice")->click();
    MainWindowCommands::installed()->setCommandVisible("mnuNewEstimate", true);
    window.runMenuEntry("mnuNewEstimate");
    ASSERT_EQ(editor.requests.size(), 2);
    EXPECT_EQ(editor.requests[0].regim, "Invoice");
    EXPECT_EQ(editor.requests[1].regim, "Estimate");
}

TEST_F(CommandsTest, CreateNewRefusesWithoutItsRightOrAConnection)
{
    FakeEditor invoices("Invoice");
    FakeEditor items("ProduDet");
    MainWindowCommands *rights = MainWindowCommands::installed();
    rights->setCommandVisible("cmdnewInvoice", false);
    // mnuNewInvoice is refused once cmdnewInvoice is hidden, and mnuNewProduct once cmdNewProduct
    // is.
    window.runMenuEntry("mnuNewInvoice");
    rights->setCommandVisible("cmdNewProduct", false);
    window.runMenuEntry("mnuNewProduct");
    window.runMenuEntry("mnuNewEstimate"); // hidden in the design
    EXPECT_TRUE(invoices.requests.isEmpty());
    EXPECT_TRUE(items.requests.isEmpty());

    rights->setCommandVisible("cmdNewProduct", true);
    // With the right back but no connection, New Product asks no editor and shows no message.
    connects = false;
    window.runMenuEntry("mnuNewProduct");
    EXPECT_TRUE(items.requests.isEmpty());
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(CommandsTest, AMissingEditorSaysSo)
{
    responder.answerMessage(tiz::ui::vbOK);
    // No customer editor is installed here, so the command says so in a message and docks nothing.
    window.button("cmdNewCustomer")->click();
    EXPECT_EQ(responder.lastPrompt(), "The customer editor is not available yet.");
    EXPECT_TRUE(forms.log.isEmpty());
}

TEST_F(CommandsTest, SecurityNeedsTheCompanyRight)
{
    // The Security entry reaches its editor only while mnuListCompany is visible.
    FakeEditor security("Security");
    MainWindowCommands::installed()->setCommandVisible("mnuListCompany", false);
    window.runMenuEntry("mnuSecurity");
    EXPECT_TRUE(security.requests.isEmpty());
    MainWindowCommands::installed()->setCommandVisible("mnuListCompany", true);
    window.runMenuEntry("mnuSecurity");
    EXPECT_EQ(security.requests.size(), 1);
}

TEST_F(CommandsTest, TheSiblingImportAsksForTheAccessFileAndACancelChangesNothing)
{
    // Settings are read before the import, so a cancel can be shown to leave them byte for byte.
    const QByteArray settings = folder.readFile("Pradmoor.ini");
    // An empty file answer stands for Cancel in the Open dialog.
    responder.answerFile(QString());
    window.runMenuEntry("mnuImportVostra");
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_EQ(responder.files().first().title, "Open Pellam Rivirized izeziv database");
    EXPECT_TRUE(responder.files().first().filter.contains("*.mdb"));
    EXPECT_EQ(folder.readFile("Pradmoor.ini"), settings);
}

TEST_F(CommandsTest, OpeningADatabaseFileCancelledChangesNothing)
{
    const QByteArray settings = folder.readFile("Pradmoor.ini");
    // A cancelled Open keeps mnuAccess7's check state and the settings file as they were.
    const bool fileChecked = window.mnuAccess7->isChecked();
    responder.answerFile(QString());
    window.runMenuEntry("mnuAccess7");
    EXPECT_EQ(responder.files().size(), 1);
    EXPECT_EQ(window.mnuAccess7->isChecked(), fileChecked);
    EXPECT_EQ(folder.readFile("Pradmoor.ini"), settings);
}

TEST_F(CommandsTest, AConfirmedFormsFontIsKeptAndTheEntryDockedAgain)
{
    QFont chosen("Liberation Serif");
    chosen.setPointSize(12);
    chosen.setItalic(true);
    // The font dialog is answered with a 12 pt italic font, which must reach the globals and the
    // settings file.
    responder.answerFont(chosen);
    window.runMenuEntry("mnuFormFont");
    EXPECT_EQ(Module1::gFontName, "Liberation Serif");
    EXPECT_EQ(Module1::gFontSize, 12.0f);
    EXPECT_TRUE(Module1::gFontItalic);
    const Module1::MainFont stored = Module1::MainFontSettings::read(folder.settingsPath());
    EXPECT_EQ(stored.name, "Liberation Serif");
    EXPECT_EQ(stored.size, 12.0f);
    EXPECT_TRUE(stored.italic);
    // The docked tab 2 list is saved, destroyed, created again in Vendor mode and loaded.
    EXPECT_EQ(forms.log, QStringList({ "save 2", "destroy 2", "create 2 Vendor -1", "load 2" }));
}

TEST_F(CommandsTest, ACancelledFormsFontChangesNothing)
{
    const QString before = Module1::gFontName;
    // nullopt stands for a cancelled font dialog: no global changes, no Main_Font setting and no
    // redocking.
    responder.answerFont(std::nullopt);
    window.runMenuEntry("mnuFormFont");
    EXPECT_EQ(Module1::gFontName, before);
    EXPECT_EQ(folder.readFile("Pradmoor.ini").contains("Main_Font"), false);
    EXPECT_TRUE(forms.log.isEmpty());
}

} // namespace

namespace {

TEST_F(CommandsTest, PrintSetupRunsThePrintDialogAndACancelIsNoError)
{
    // The print dialog is answered Rejected; one modal dialog and no message are expected.
    responder.answerModal([](QDialog &) { return int(QDialog::Rejected); });
    window.runMenuEntry("mnuPrintSetup");
    EXPECT_EQ(responder.modalCount(), 1);
    EXPECT_TRUE(responder.messages().isEmpty());
}

} // namespace
