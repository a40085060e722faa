// The Reports tab docks the report wizard; the Report and Fonts menus show
// only while it is docked and reach its commands; leaving the tab closes it
// and remembers the chosen report.
#include "core/connection/database.h"
#include "core/settings/modini.h"
#include "db/databasebuilder.h"
#include "fakedockedforms.h"
#include "reports/wizard/reportlistdin.h"
#include "shell/docking/reportwizardform.h"
#include "shell/frmmain.h"
#include "support/manualclock.h"
#include "support/qstringprinter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

class ReportsTab : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(database.connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        Module1::gConnection = database.openAnother();
        folder.writeFile("Invent.idb", "db");
        // The lists stay fakes; the Reports tab gets the wizard.
        tiz::shell::installReportWizardForm();
        window = std::make_unique<frmMain>();
        window->setConnectionOpener([] { return true; });
    }
    void TearDown() override
    {
        window.reset();
        Module1::gConnection.reset();
    }
    bool shown(const char *entry) { return window->menuEntry(entry)->isVisible(); }
    tiz::reports::ReportListDin *wizard()
    {
        if (!window->dockedForm())
            return nullptr;
        return qobject_cast<tiz::reports::ReportListDin *>(window->dockedForm()->widget());
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder answers;
    tiz::test::ManualClock clock;
    tiz::test::TestDatabase database;
    tiz::test::FakeDockedForms forms;
    std::unique_ptr<frmMain> window;
};

TEST_F(ReportsTab, TheWizardIsDockedWithItsMenus)
{
    window->ChangeTab(11);
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(wizard()->ListReports->currentText(), "Inventory Report");
    EXPECT_TRUE(shown("mnuReport"));
    EXPECT_TRUE(shown("mnuFonts"));

    // The menus reach the docked wizard.
    answers.answerInput(QString("Stock"));
    window->runMenuEntry("mnuRHeader");
    EXPECT_EQ(wizard()->mbHeader, "Stock");
    answers.answerFont(QFont("Courier New", 11));
    window->runMenuEntry("mnuDFont");
    EXPECT_EQ(wizard()->mbFonts.data.name, "Courier New");
    answers.answerFile(QString());
    window->runMenuEntry("mnuSaveAs");
    EXPECT_EQ(answers.files().size(), 1);

    // Another tab closes the wizard, remembering its report, and hides the
    // menus.
    wizard()->ListReports->setCurrentIndex(wizard()->ListReports->findText("Transfer Report"));
    window->ChangeTab(2);
    EXPECT_EQ(wizard(), nullptr);
    EXPECT_FALSE(shown("mnuReport"));
    EXPECT_FALSE(shown("mnuFonts"));
    EXPECT_EQ(modINI::GetProfileValue(folder.filePath("InvReport.ini"), "Current", "Report", ""), "10");

    // Coming back makes a new wizard with that report.
    window->ChangeTab(11);
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(wizard()->ListReports->currentText(), "Transfer Report");
    EXPECT_EQ(wizard()->mbHeader, "Transfer Report");
    EXPECT_TRUE(answers.allAnswersUsed());
}

}  // namespace
