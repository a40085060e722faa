/*
 * Drives openHelpContents through a fixture that does two things. It replaces the UrlOpener
 * handler with a lambda that records each URL and answers with the accepts flag. It also holds a
 * ScriptedResponder that captures message boxes. Each test checks which URL was opened, if any,
 * and the prompt and title shown. The cases are a present, missing, unnamed and unopenable help
 * file.
 */
#include "core/files/urlopener.h"
#include "core/files/helpcontents.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QUrl>
#include <gtest/gtest.h>

using tiz::core::UrlOpener;

namespace {

class HelpTest : public ::testing::Test
{
protected:
    HelpTest()
    {
        // The lambda captures this. The destructor must therefore reset the handler, or a later
        // open would call into a destroyed fixture.
        UrlOpener::setHandler([this](const QUrl &url) {
            opened << url;
            return accepts;
        });
    }
    ~HelpTest() override { UrlOpener::setHandler({}); }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    QList<QUrl> opened;
    bool accepts = true;
};

TEST_F(HelpTest, TheHelpFileOfTheApplicationFolderIsOpened)
{
    // The expected URL shows that kHelpFileName is looked up in the application folder.
    folder.writeFile("kelmot.chm", "help");
    EXPECT_TRUE(tiz::core::openHelpContents(tiz::core::kHelpFileName, "Main"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.filePath("kelmot.chm")));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(HelpTest, AMissingHelpFileIsNamed)
{
    // The missing-file path shows a message, so an OK answer is queued for it first.
    responder.answerMessage(tiz::ui::vbOK);
    EXPECT_FALSE(tiz::core::openHelpContents(tiz::core::kHelpFileName, "Main"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(responder.lastPrompt(),
        "The help file " + folder.filePath("kelmot.chm") + " is not found.");
    EXPECT_EQ(responder.messages()[0].title, "Main");
}

TEST_F(HelpTest, AnEmptyHelpFileNameOpensNothing)
{
    responder.answerMessage(tiz::ui::vbOK);
    EXPECT_FALSE(tiz::core::openHelpContents(QString(), "Main"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(responder.lastPrompt(),
        "Unable to display Help Contents. There is no Help "
        "associated with this project.");
}

TEST_F(HelpTest, AFileTheDesktopCannotOpenIsTold)
{
    folder.writeFile("kelmot.chm", "help");
    // The handler is still called but reports failure. openHelpContents turns that into false and
    // a message.
    accepts = false;
    responder.answerMessage(tiz::ui::vbOK);
    EXPECT_FALSE(tiz::core::openHelpContents(tiz::core::kHelpFileName, "Main"));
    EXPECT_TRUE(responder.lastPrompt().contains("cannot be opened"));
}

} // namespace
