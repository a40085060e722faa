/*
 * Starts the program through Module1::Main inside a temporary folder, then checks the window it
 * shows and the globals it sets. A second case turns the settings path into a named pipe and
 * expects start-up to report it and still return a window.
 */
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "platform/ui/dialogs.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(StartUp, MainShowsTheTitledMainWindow)
{
    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    // Only Dinvent.ddb is written, not Invent.idb, yet the connection string must still name
    // Invent.idb in the folder.
    folder.writeFile("Dinvent.ddb", "starter");
    // "huge" cannot be read as a size, so gFontSize falls back to 8.0, while the charset 204 is
    // read as written.
    folder.writeFile("Pradmoor.ini", "[Main_Font]\nFontSize=huge\nFontCharset=204\n");
    // gIsAdmin starts false, so the later true shows that Main set it.
    Module1::gIsAdmin = false;

    frmMain *window = Module1::Main();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Module1::gMainForm, window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarvel Rivirized Izeziv");
    EXPECT_EQ(Module1::gAppTitle, "Tarvel Rivirized Izeziv");
    EXPECT_EQ(tiz::ui::applicationTitle(), "Tarvel Rivirized Izeziv");
    EXPECT_TRUE(Module1::gIsAdmin);
    EXPECT_FALSE(Module1::gNoQuickBooks);
    EXPECT_EQ(Module1::gFontSize, 8.0f);
    EXPECT_EQ(Module1::gFontCharset, 204);
    EXPECT_TRUE(Module1::gConnectionString.contains(folder.filePath("Invent.idb")));

    // Deleting the window must clear gMainForm, so no caller is left holding a deleted window.
    delete window;
    EXPECT_EQ(Module1::gMainForm, nullptr);
}

// A settings file that is a pipe would make the first read wait for a writer.
TEST(StartUp, ASettingsFileThatIsNoFileIsReportedAndStartUpGoesOn)
{
    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock;
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    folder.writeFile("Invent.idb", "db");
    // mkfifo puts a FIFO at the settings path, readable and writable by the owner only (0600). It
    // must succeed, or the case is not tested.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.settingsPath()).constData(), 0600), 0);

    frmMain *window = Module1::Main();
    ASSERT_NE(window, nullptr);
    QStringList prompts;
    for (const tiz::ui::MessageRequest &request : responder.messages())
        prompts << request.prompt;
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_EQ(prompts.first(),
              QStringLiteral("The settings file %1 is not a regular file.").arg(folder.settingsPath()));
    delete window;
}
