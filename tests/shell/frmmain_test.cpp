/*
 * Tests frmMain's start-up path: copying a starter database into place, loading, choosing the
 * database for each kind of store, reporting a kind that is no number, and the File menu's
 * captions. The fixture builds one frmMain after a temporary app folder, a scripted responder and
 * a manual clock, so the window is destroyed before them, and gives it an opener that never
 * connects. Settings are read and written in the InventoryMain section of the folder's settings
 * file. gConnectionString and gDbType are globals shared across tests, so the fixture clears the
 * connection string and the connection cases reset both.
 */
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
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <optional>

using namespace Module1;

namespace {

class FrmMainTest : public ::testing::Test
{
protected:
    FrmMainTest()
    {
        // gConnectionString persists between tests; clearing it makes each test start without an
        // earlier connection.
        gConnectionString.clear();
        // Loading docks the remembered entry; no database is opened here.
        window.setConnectionOpener([] { return false; });
    }

    QString setting(const QString &key)
    {
        // "<missing>" comes back for an absent key, so a test can tell an unwritten setting from
        // an empty one.
        return modINI::GetProfileValue(folder.settingsPath(), "InventoryMain", key, "<missing>");
    }
    void put(const QString &key, const QString &value)
    {
        // The ASSERT only returns from this helper; the calling test goes on after a failed write.
        ASSERT_TRUE(modINI::PutProfileValue(folder.settingsPath(), "InventoryMain", key, value));
    }
    // The connection string expected for a file database at path: kind "1" with empty user,
    // password and server.
    QString fileString(const QString &path) { return BuildConnectionString("1", path, {}, {}, {}); }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    frmMain window;
};

}  // namespace

// Expected: the first install copies Dinvent.ddb to Invent.idb and the manual clock then reads
// 1000 ms; the second leaves the existing Invent.idb as it was, though the starter changed.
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

// Without Dinvent.ddb there is nothing to copy and the clock stays at 0.
TEST_F(FrmMainTest, NoStarterDatabaseDoesNothing)
{
    window.InstallStarterDatabase();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Invent.idb")));
    EXPECT_EQ(clock.monotonicMs(), 0);
}

// After load() with only a starter, the copied Invent.idb becomes the file database: type 0 in
// gDbType and in the settings, its path stored, and the file-database entry checked instead of the
// server one.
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

// Where LoadConnectionSettings finds the database for each kind of store:
// the configured file, Invent.idb, a file the user picks, or a server.
TEST(FrmMainConnection, EachKindFindsItsDatabase)
{
    const QString dir = "{dir}"; // stands for the application folder
    QString cipherKey = "417362";
    // The password is stored enciphered; the server case expects the plain "pw" in its connection
    // string.
    const QString storedPassword = Encryption::CipherText("pw", cipherKey);
    struct Case
    {
        const char *what;
        QString kind;
        QStringList files;
        QList<std::pair<QString, QString>> stored; // InventoryMain key, value
        std::optional<QString> fileAnswer; // the Open dialog's answer
        QString database; // the file database expected ("" for a server)
        QString connection; // the server connection string expected
        QList<std::pair<QString, QString>> written; // InventoryMain lines expected
        int dbType; // expected gDbType; -1: not looked at
        // fileMenu and serverMenu are the expected check states of mnuAccess7 and mnuSQL7.
        bool fileMenu;
        bool serverMenu;
    };
    // Worked case: kind "1" with Database stored as "'{dir}/Invent0505.idb'" must connect to
    // {dir}/Invent0505.idb, write that path back without apostrophes and set gDbType to 1.
    const Case cases[] = {
        { "a configured file in apostrophes is used and written back plain", "1",
            { "Invent0505.idb" }, { { "Database", "'" + dir + "/Invent0505.idb'" } }, std::nullopt,
            dir + "/Invent0505.idb", "", { { "Database", dir + "/Invent0505.idb" } }, 1, true,
            false },
        { "a missing configured file falls back to Invent.idb", "0", { "Invent.idb" },
            { { "Database", dir + "/gone.idb" } }, std::nullopt, dir + "/Invent.idb", "",
            { { "Database", dir + "/Invent.idb" } }, -1, true, false },
        { "without a database file the user picks one", "0", { "Other.idb" }, {},
            dir + "/Other.idb", dir + "/Other.idb", "",
            { { "Type", "1" }, { "Database", dir + "/Other.idb" } }, -1, true, false },
        { "a cancelled dialog goes on with Invent.idb", "0", {}, {}, QString(), dir + "/Invent.idb",
            "", { { "Type", "0" } }, -1, true, false },
        { "a server reads the login settings", "2", { "Invent.idb" },
            { { "Password", storedPassword }, { "DatabaseSQL", "shop" }, { "Server", "db.local" } },
            std::nullopt, "", BuildConnectionString("2", "shop", "sa", "pw", "db.local"),
            { { "Type", "2" } }, 2, false, true },
        { "a server without stored login settings", "2", { "Invent.idb" }, {}, std::nullopt, "",
            "Provider= 'sqloledb.1' ;Persist Security Info=True;User ID= 'sa';Password= '';"
            "Initial Catalog= 'inventory';Data Source=127.0.0.1;Connect Timeout=0",
            { { "Type", "2" } }, 2, false, true },
        { "another kind leaves the connection string alone", "7", { "Invent.idb" }, {},
            std::nullopt, "", "before", { { "Type", "7" } }, -1, false, false },
    };
    // Every case gets its own folder, responder, clock and window, so no settings file, scripted
    // answer or menu state carries over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tiz::test::TemporaryAppFolder folder;
        tiz::test::ScriptedResponder responder;
        tiz::test::ManualClock clock;
        // expand swaps the {dir} placeholder for the case folder's path; it takes the text by
        // value and changes only its copy.
        const auto expand = [&](QString text) { return text.replace("{dir}", folder.path()); };
        for (const QString &file : c.files)
            folder.writeFile(file, "db");
        for (const auto &[key, value] : c.stored)
            ASSERT_TRUE(modINI::PutProfileValue(
                folder.settingsPath(), "InventoryMain", key, expand(value)));
        // Only cases with a file answer script the Open dialog; an empty answer stands for Cancel.
        if (c.fileAnswer)
            responder.answerFile(expand(*c.fileAnswer));
        // Known globals before the call: the other-kind case expects "before" to stay.
        gConnectionString = "before";
        gDbType = 0;
        frmMain window;

        window.LoadConnectionSettings(c.kind);

        // A case with no database expects the server string as written; otherwise the file string
        // is built from the expanded path.
        EXPECT_EQ(gConnectionString,
            c.database.isEmpty() ? c.connection
                                 : BuildConnectionString("1", expand(c.database), {}, {}, {}));
        // The Open dialog appears once exactly when the case scripted it, and never otherwise.
        ASSERT_EQ(responder.files().size(), c.fileAnswer ? 1 : 0);
        if (c.fileAnswer) {
            EXPECT_EQ(responder.files().first().title, "Open Company database");
        }
        const QByteArray settings = folder.readFile("Pradmoor.ini");
        for (const auto &[key, value] : c.written)
            EXPECT_TRUE(settings.contains((key + "=" + expand(value) + "\n").toUtf8()))
                << key.toStdString() << " in " << settings.toStdString();
        // Cases with dbType -1 leave gDbType unchecked.
        if (c.dbType >= 0) {
            EXPECT_EQ(gDbType, c.dbType);
        }
        EXPECT_EQ(window.mnuAccess7->isChecked(), c.fileMenu);
        EXPECT_EQ(window.mnuSQL7->isChecked(), c.serverMenu);
    }
}

// "x" is no number: the test expects one message reading "Type mismatch", an unchanged connection
// string, and Type already written as "x".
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

namespace {

// The File menu speaks of the server database (PostgreSQL), not of the
// server product it replaced; the database-file entries keep their words.
TEST_F(FrmMainTest, TheFileMenuNamesTheServerDatabase)
{
    QStringList captions;
    // The recursive lambda gets itself as self, since a lambda cannot name itself; each caption
    // loses its '&' marks and outer spaces, so "Customer &Data" becomes "Customer Data".
    const auto collect = [&](auto &&self, QMenu *menu) -> void {
        for (QAction *action : menu->actions()) {
            captions << action->text().remove(QLatin1Char('&')).trimmed();
            if (action->menu())
                self(self, action->menu());
        }
    };
    QMenu *file = nullptr;
    // The File menu is found by its text with the mnemonic, "&File".
    for (QAction *action : window.menuBar()->actions())
        if (action->text() == QStringLiteral("&File"))
            file = action->menu();
    ASSERT_NE(file, nullptr);
    collect(collect, file);
    // No caption, in any submenu, may name the older server product.
    for (const QString &caption : captions)
        EXPECT_FALSE(caption.contains(QStringLiteral("MS SQL")) || caption.contains(QStringLiteral("MS SQ")))
            << caption.toStdString();
    for (const char *expected : { "New server database", "Server database", "Load from server database" })
        EXPECT_TRUE(captions.contains(QString::fromLatin1(expected))) << expected;
    // The same caption appears three times: for opening, backing up and restoring.
    EXPECT_EQ(captions.count(QStringLiteral("Server database")), 3);  // open, back up, restore
}

}  // namespace
