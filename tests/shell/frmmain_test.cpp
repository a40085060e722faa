#include "core/connection/connectionstring.h"
#include "core/settings/encryption.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "shell/frmmain.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAction>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Module1;

namespace {

class FrmMainTest : public ::testing::Test
{
protected:
    FrmMainTest() { gConnectionString.clear(); }

    QString setting(const QString &key)
    {
        return modINI::GetProfileValue(folder.settingsPath(), "InventoryMain", key, "<missing>");
    }
    void put(const QString &key, const QString &value)
    {
        ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "InventoryMain", key, value));
    }
    QString fileString(const QString &path) { return BuildConnectionString("1", path, {}, {}, {}); }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    frmMain window;
};

}  // namespace

TEST_F(FrmMainTest, StarterDatabaseIsCopiedOnlyWhenNoDatabaseExists)
{
    folder.writeFile("Dinvent.ddb", "starter");
    window.InstallStarterDatabase();
    EXPECT_EQ(folder.readFile("Invent.idb"), "starter");
    EXPECT_EQ(clock.monotonicMs(), 1000);

    folder.writeFile("Dinvent.ddb", "newer starter");
    window.InstallStarterDatabase();
    EXPECT_EQ(folder.readFile("Invent.idb"), "starter");
}

TEST_F(FrmMainTest, NoStarterDatabaseDoesNothing)
{
    window.InstallStarterDatabase();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Invent.idb")));
    EXPECT_EQ(clock.monotonicMs(), 0);
}

TEST_F(FrmMainTest, LoadUsesTheStarterDatabaseAsAFileDatabase)
{
    folder.writeFile("Dinvent.ddb", "starter");
    window.load();
    const QString database = folder.filePath("Invent.idb");
    EXPECT_EQ(window.windowTitle(), "Tarvel Rivirized Izeziv");
    EXPECT_EQ(gDbType, 0);
    EXPECT_EQ(gConnectionString, fileString(database));
    EXPECT_EQ(setting("Type"), "0");
    EXPECT_EQ(setting("Database"), database);
    EXPECT_TRUE(window.mnuAccess7->isChecked());
    EXPECT_FALSE(window.mnuSQL7->isChecked());
}

TEST_F(FrmMainTest, ConfiguredFileInApostrophesIsUsedAndWrittenBackPlain)
{
    folder.writeFile("Invent0505.idb", "db");
    const QString database = folder.filePath("Invent0505.idb");
    put("Database", "'" + database + "'");
    gDbType = 0;
    window.LoadConnectionSettings("1");
    EXPECT_EQ(gDbType, 1);
    EXPECT_EQ(gConnectionString, fileString(database));
    EXPECT_TRUE(folder.readFile("Pradmoor.ini").contains(("Database=" + database + "\n").toUtf8()));
}

TEST_F(FrmMainTest, MissingConfiguredFileFallsBackToInventIdb)
{
    folder.writeFile("Invent.idb", "db");
    put("Database", folder.filePath("gone.idb"));
    window.LoadConnectionSettings("0");
    EXPECT_EQ(setting("Database"), folder.filePath("Invent.idb"));
    EXPECT_EQ(gConnectionString, fileString(folder.filePath("Invent.idb")));
}

TEST_F(FrmMainTest, NoDatabaseFileAsksForOne)
{
    folder.writeFile("Other.idb", "db");
    const QString chosen = folder.filePath("Other.idb");
    responder.answerFile(chosen);
    window.LoadConnectionSettings("0");
    ASSERT_EQ(responder.files().size(), 1);
    EXPECT_EQ(responder.files().first().title, "Open Company database");
    EXPECT_EQ(gConnectionString, fileString(chosen));
    EXPECT_EQ(setting("Type"), "1");
    EXPECT_EQ(setting("Database"), chosen);
}

TEST_F(FrmMainTest, CancelledDialogGoesOnWithInventIdb)
{
    responder.answerFile("");
    window.LoadConnectionSettings("0");
    EXPECT_EQ(gConnectionString, fileString(folder.filePath("Invent.idb")));
    EXPECT_EQ(setting("Type"), "0");
}

TEST_F(FrmMainTest, ServerKindReadsTheLoginSettings)
{
    folder.writeFile("Invent.idb", "db");
    QString key = "417362";
    put("Password", Encryption::CipherText("pw", key));
    put("DatabaseSQL", "shop");
    put("Server", "db.local");
    gDbType = 0;
    window.LoadConnectionSettings("2");
    EXPECT_EQ(gDbType, 2);
    EXPECT_EQ(gConnectionString, BuildConnectionString("2", "shop", "sa", "pw", "db.local"));
    EXPECT_EQ(setting("Type"), "2");
    EXPECT_TRUE(window.mnuSQL7->isChecked());
    EXPECT_FALSE(window.mnuAccess7->isChecked());
}

TEST_F(FrmMainTest, ServerKindWithoutPasswordKey)
{
    folder.writeFile("Invent.idb", "db");
    window.LoadConnectionSettings("2");
    EXPECT_EQ(gConnectionString,
              "Provider= 'sqloledb.1' ;Persist Security Info=True;User ID= 'sa';Password= '';"
              "Initial Catalog= 'inventory';Data Source=127.0.0.1;Connect Timeout=0");
}

TEST_F(FrmMainTest, OtherKindLeavesTheConnectionStringAlone)
{
    folder.writeFile("Invent.idb", "db");
    gConnectionString = "before";
    window.LoadConnectionSettings("7");
    EXPECT_EQ(gConnectionString, "before");
    EXPECT_EQ(setting("Type"), "7");
    EXPECT_FALSE(window.mnuAccess7->isChecked());
    EXPECT_FALSE(window.mnuSQL7->isChecked());
}

TEST_F(FrmMainTest, KindThatIsNoNumberIsReportedAsTheConversionError)
{
    folder.writeFile("Invent.idb", "db");
    responder.answerMessage(tiz::ui::vbOK);
    gConnectionString = "before";
    window.LoadConnectionSettings("x");
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().first().prompt, "Type mismatch");
    EXPECT_EQ(gConnectionString, "before");
    EXPECT_EQ(setting("Type"), "x");  // written before the failure, as it stays
}
