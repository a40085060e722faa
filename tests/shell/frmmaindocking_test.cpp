// Docking the navigation entries: the remembered entry at load, switching,
// failures and retries, and what the window keeps in its settings.
#include "controls/statusline.h"
#include "core/connection/companysettings.h"
#include "core/settings/modini.h"
#include "fakedockedforms.h"
#include "shell/frmmain.h"
#include "shell/navigationlist.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAction>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

using tiz::shell::DockedCommand;
using tiz::test::FakeDockedForms;

namespace {

// The fixture builds one main window over a temporary app folder that holds one database file.
// Each test sets `connects` to decide whether the window's connection opener succeeds. Members are
// constructed in declaration order and destroyed in reverse, so the folder, responder, clock and
// forms exist before the window and outlive it.
class DockingTest : public ::testing::Test
{
protected:
    DockingTest()
    {
        // Invent.idb is written before any test calls load(), so the window finds a database file
        // in the folder when it starts.
        folder.writeFile("Invent.idb", "db");
        // The lambda reads `connects` through the captured `this` each time it runs. A test can
        // flip the flag between two calls, and the next open sees the new value.
        window.setConnectionOpener([this] { return connects; });
    }
    QString setting(const QString &key)
    {
        // "<missing>" comes back when the key is absent, so an absent Action stays distinct from
        // one written empty.
        return modINI::GetProfileValue(folder.settingsPath(), "InventoryMain", key, "<missing>");
    }
    void put(const QString &key, const QString &value)
    {
        // A fatal assertion inside a void helper returns only from the helper, so a test that
        // calls put() goes on even after a failed write.
        ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "InventoryMain", key, value));
    }
    // A click on the row that is selected now.
    void clickSelectedRow() { window.List1->selectRow(window.List1->currentRow()); }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    // Opens succeed unless a test sets this to false before the window tries to connect.
    bool connects = true;
    // Each create, load, save, destroy and forwarded command is added to `log` as text that names
    // the tab, such as "create 6 Customer -1" and "load 6". The tests compare these entries
    // exactly and in order.
    FakeDockedForms forms;
    frmMain window;
};

// Each case builds its own folder, responder, forms and window, so its settings file starts with
// only the Action the case writes. The fixture's window is never loaded here.
TEST_F(DockingTest, LoadDocksTheRememberedEntry)
{
    struct Case
    {
        const char *what;
        const char *action; // nullptr: no key in the settings file
        QString header;
        QString created;
        // This is the row index load writes back. "-4" and "x" become "1", the second row. "99"
        // becomes "0", the first row, which docks tab 10.
        QString actionWritten;
    };
    // The header " Items" keeps its leading space, because the test compares Label5's text
    // exactly.
    const Case cases[] = {
        { "no key selects the second row", nullptr, "Vendors", "create 2 Vendor -1", "1" },
        { "a row by its index", "3", "Customers", "create 6 Customer -1", "3" },
        { "the invoice list keeps its own party", "4", "Shipping", "create 8 Invoice 0", "4" },
        { "a negative index selects the second row", "-4", "Vendors", "create 2 Vendor -1", "1" },
        { "an index past the last row docks the first", "99", " Items", "create 10 Product -1",
            "0" },
        { "text that is no number selects the second row", "x", "Vendors", "create 2 Vendor -1",
            "1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tiz::test::TemporaryAppFolder caseFolder;
        tiz::test::ScriptedResponder caseResponder;
        FakeDockedForms caseForms;
        caseFolder.writeFile("Invent.idb", "db");
        // Only cases with an action write the key, so the nullptr case starts from a settings file
        // that has no Action at all.
        if (c.action) {
            ASSERT_TRUE(modINI::PutProfileValue(
                caseFolder.settingsPath(), "InventoryMain", "Action", c.action));
        }
        frmMain caseWindow;
        caseWindow.setConnectionOpener([] { return true; });
        caseWindow.load();

        EXPECT_EQ(caseWindow.Label5->text(), c.header);
        // QList::value(0) yields an empty string when nothing was created, so a missing create
        // fails the comparison instead of reading past the end.
        EXPECT_EQ(caseForms.log.value(0), c.created);
        EXPECT_NE(caseWindow.dockedForm(), nullptr);
        EXPECT_EQ(caseWindow.StatusBar1->Stext(), "Main form of Rivirized Izeziv");
        // Load writes Action back in every case, even when it was absent, and also writes Panel as
        // "0".
        EXPECT_EQ(modINI::GetProfileValue(caseFolder.settingsPath(), "InventoryMain", "Action", ""),
            c.actionWritten);
        EXPECT_EQ(
            modINI::GetProfileValue(caseFolder.settingsPath(), "InventoryMain", "Panel", ""), "0");
    }
}

// Moving from the docked Vendor entry (tab 2) to tab 6 saves and destroys the old form before the
// new one is created and loaded, in exactly that order.
TEST_F(DockingTest, TheNextEntryDocksAfterThePreviousOneSavedAndClosed)
{
    window.load();
    // Clearing the log drops load's own create and load entries, so the expected list holds only
    // the switch.
    forms.log.clear();
    // The company name is set only around the switch and cleared right after it. Because the
    // expected title contains "Acme", the title must be built during the switch.
    Module1::gCompanyName = "Acme";
    window.List1->selectRow(window.List1->rowOfTab(6));
    Module1::gCompanyName.clear();

    EXPECT_EQ(forms.log, QStringList({ "save 2", "destroy 2", "create 6 Customer -1", "load 6" }));
    EXPECT_EQ(window.PrevTabNumber, 6);
    EXPECT_EQ(window.StatusBar1->Stext(), "Customer:Job List");
    EXPECT_EQ(window.windowTitle(), "Tarvel Rivirized Izeziv: Acme");
    // Once an entry is docked, Label2 is hidden inside Picture2. The failed-open test below
    // expects it to show.
    EXPECT_FALSE(window.Label2->isVisibleTo(window.Picture2));
    // Action stores the row index, not the tab: tab 6 sits at row 3, as in the load cases.
    EXPECT_EQ(setting("Action"), "3");
}

// The mouse makes a row current before it selects it; the choice must be the
// clicked row's entry, not "nothing chosen".
TEST_F(DockingTest, AMouseClickDocksTheClickedEntry)
{
    // show() gives the list a real viewport, so visualItemRect returns rectangles the mouse can
    // click.
    window.load();
    window.show();
    forms.log.clear();
    // The order ends on tab 2, the entry load docked, so every click changes the docked entry.
    for (const int tab : { 6, 10, 2 }) {
        SCOPED_TRACE(tab);
        // The click lands in the centre of the row's visual rectangle, as a user's click would.
        const QRect place = window.List1->visualItemRect(window.List1->item(window.List1->rowOfTab(tab)));
        QTest::mouseClick(window.List1->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_EQ(window.PrevTabNumber, tab);
    }
    EXPECT_TRUE(forms.log.contains("create 6 Customer -1"));
    EXPECT_TRUE(forms.log.contains("create 10 Product -1"));
}

// Choosing the docked row again logs no create or destroy, but it still rewrites Action from the
// planted "7" to the row index "1".
TEST_F(DockingTest, ChoosingTheDockedEntryAgainKeepsTheFormButWritesTheRow)
{
    window.load();
    put("Action", "7");
    forms.log.clear();
    clickSelectedRow();
    EXPECT_TRUE(forms.log.isEmpty());
    EXPECT_EQ(setting("Action"), "1");

    // Forced anew, as the font command does.
    window.PrevTabNumber = 0;
    // With PrevTabNumber reset to 0, the handler no longer sees tab 2 as docked. The same entry
    // then goes through the full save, destroy, create and load sequence.
    window.List1_Click(0);
    EXPECT_EQ(forms.log, QStringList({ "save 2", "destroy 2", "create 2 Vendor -1", "load 2" }));
}

// Closing the docked widget leaves dockedForm() non-null. Choosing the same row then replaces it
// with a new, visible form, unlike the previous test, where a shown form is kept.
TEST_F(DockingTest, ChoosingTheEntryOfAListTheUserClosedDocksItAgain)
{
    window.show();
    window.load();
    ASSERT_NE(window.dockedForm(), nullptr);
    // Esc in a docked list closes it: the entry stays chosen, no list shows.
    window.dockedForm()->widget()->close();
    forms.log.clear();
    clickSelectedRow();
    EXPECT_EQ(forms.log, QStringList({ "save 2", "destroy 2", "create 2 Vendor -1", "load 2" }));
    ASSERT_NE(window.dockedForm(), nullptr);
    EXPECT_TRUE(window.dockedForm()->widget()->isVisible());
}

// With the opener failing, load docks nothing and leaves PrevTabNumber at 0. The selected row is
// therefore not treated as docked, and the later click creates tab 2 with no save or destroy
// before it.
TEST_F(DockingTest, AFailedOpenLeavesTheEntryToBeChosenAgain)
{
    connects = false;
    window.load();
    EXPECT_EQ(window.PrevTabNumber, 0);
    EXPECT_EQ(window.dockedForm(), nullptr);
    EXPECT_TRUE(forms.log.isEmpty());
    // Label2 shows whenever nothing is docked.
    EXPECT_TRUE(window.Label2->isVisibleTo(window.Picture2));

    connects = true;
    clickSelectedRow();
    EXPECT_EQ(window.PrevTabNumber, 2);
    EXPECT_EQ(forms.log, QStringList({ "create 2 Vendor -1", "load 2" }));
}

// failingLoads names tabs whose load() fails. The form created for tab 2 is destroyed straight
// after its failed load, and the invoice menu stays hidden until a load succeeds.
TEST_F(DockingTest, AFormThatDoesNotLoadIsClosedAndCanBeTriedAgain)
{
    forms.failingLoads = { 2 };
    window.load();
    EXPECT_EQ(forms.log, QStringList({ "create 2 Vendor -1", "load 2", "destroy 2" }));
    EXPECT_EQ(window.PrevTabNumber, 0);
    EXPECT_FALSE(window.mnuInvoice->menuAction()->isVisible());

    forms.failingLoads.clear();
    clickSelectedRow();
    EXPECT_EQ(window.PrevTabNumber, 2);
    EXPECT_TRUE(window.mnuInvoice->menuAction()->isVisible());
}

// An empty factory for MasterDataList leaves that kind with nothing to create. Load then shows one
// message, answered with OK, and docks nothing. Tab 8, the invoice list from the load cases, still
// docks afterwards.
TEST_F(DockingTest, AMissingListSaysSoAndDocksNothing)
{
    tiz::shell::DockedForms::install(tiz::shell::DockedFormKind::MasterDataList, {});
    // This queues one OK answer for the message that load shows.
    responder.answerMessage(tiz::ui::vbOK);
    window.load();
    EXPECT_EQ(responder.lastPrompt(), "The vendor list is not available yet.");
    EXPECT_EQ(window.PrevTabNumber, 0);

    // A document list is there.
    window.List1->selectRow(window.List1->rowOfTab(8));
    EXPECT_EQ(window.PrevTabNumber, 8);
}

// Row 0 is the Items entry. Without a connection, choosing it leaves Action at "5" and keeps
// Picture3's colour. With a connection, it writes "0" and paints Picture3 green.
TEST_F(DockingTest, TheItemRowWithoutAConnectionChangesNoColourAndWritesNothing)
{
    window.load();
    put("Action", "5");
    // The colour is captured after load, as the baseline the failed choice must keep.
    const QColor header = window.Picture3->palette().color(QPalette::Window);
    connects = false;
    window.List1->selectRow(0);
    EXPECT_EQ(setting("Action"), "5");
    EXPECT_EQ(window.Picture3->palette().color(QPalette::Window), header);

    connects = true;
    window.List1->selectRow(0);
    EXPECT_EQ(setting("Action"), "0");
    EXPECT_EQ(window.Picture3->palette().color(QPalette::Window), QColor(0, 128, 0));
}

// The first two log entries come from saving and destroying the form load docked, so mid(2) skips
// them. What remains is tab 12 being created and loaded, and the invoice menu being retitled.
TEST_F(DockingTest, TheMainFormCommandDocksThePaymentTermsList)
{
    window.load();
    forms.log.clear();
    window.cmdMainForm_Click();
    EXPECT_EQ(forms.log.mid(2), QStringList({ "create 12 PaymentTerms -1", "load 12" }));
    EXPECT_EQ(window.mnuInvoice->title(), "T&rms List");
}

// Closing the window saves and then destroys the docked list, and leaves no docked form behind.
TEST_F(DockingTest, ClosingTheWindowSavesTheDockedList)
{
    window.load();
    forms.log.clear();
    window.close();
    EXPECT_EQ(forms.log, QStringList({ "save 2", "destroy 2" }));
    EXPECT_EQ(window.dockedForm(), nullptr);
}

// The same menu entry reaches a different command on each tab. For example, mnuPrintInv runs
// cmdPrintLabel_Click on tab 2 and cmdBatchPrint_Click on tab 8. A nullopt command means the entry
// must reach no docked form at all.
TEST_F(DockingTest, ListMenuEntriesReachTheDockedListOfTheirTab)
{
    window.load();
    struct Case
    {
        int tab;
        const char *entry;
        std::optional<DockedCommand> command;
    };
    const Case cases[] = {
        { 1, "mnuNewInv", DockedCommand::cmdNew_Click },
        { 1, "mnuCustList", std::nullopt },
        { 2, "mnuPrintInv", DockedCommand::cmdPrintLabel_Click },
        { 8, "mnuPrintInv", DockedCommand::cmdBatchPrint_Click },
        { 8, "mnuExport", DockedCommand::ExportQB },
        { 23, "mnuCustList", std::nullopt },
        { 11, "mnuGFont", DockedCommand::mnuGFont_Click },
        { 10, "mnuGFont", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " on " + std::to_string(c.tab));
        window.ChangeTab(c.tab);
        // Clearing after ChangeTab keeps only the calls the menu entry makes.
        forms.log.clear();
        window.runMenuEntry(c.entry);
        // FakeDockedForms::run gives the log text expected for that tab and command, so the
        // expected entry is built the same way the log records it.
        EXPECT_EQ(forms.log,
            c.command ? QStringList { FakeDockedForms::run(c.tab, *c.command) } : QStringList {});
    }
}

// Each sort entry logs "head <tab> <column>". The same entry sorts a different column on each tab,
// such as mnuByCustomer on column 3 of tab 2 and column 4 of tab 8. Column 0 means the entry must
// log nothing.
TEST_F(DockingTest, SortEntriesSortTheDockedListByTheirColumn)
{
    window.load();
    struct Case
    {
        int tab;
        const char *entry;
        int column; // 0: nothing sorts
    };
    const Case cases[] = {
        { 2, "mnuByCustomer", 3 },
        { 8, "mnuByCustomer", 4 },
        { 4, "mnuByTotal", 5 },
        { 4, "mnuByGroup", 8 },
        { 7, "mnuBySaleOrder", 9 },
        { 2, "mnuBySold", 0 },
        { 10, "mnuBySumSale", 11 },
        { 1, "mnuByNumber", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " on " + std::to_string(c.tab));
        window.ChangeTab(c.tab);
        forms.log.clear();
        window.runMenuEntry(c.entry);
        EXPECT_EQ(forms.log,
            c.column ? QStringList { QStringLiteral("head %1 %2").arg(c.tab).arg(c.column) }
                     : QStringList {});
    }
}

} // namespace
