/*
 * Tests the About dialog: its caption and labels, the link label that opens the address in
 * frmAbout::kMakersAddress through UrlOpener, and the System Info button when no
 * system-information program can be found.
 */
#include "core/windows/dialogs/frmabout.h"

#include "core/files/urlopener.h"
#include "core/settings/globals.h"
#include "support/scriptedresponder.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(frmAbout, ShowsTitleVersionAndTheMakersLink)
{
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "About " + Module1::gAppTitle);
    EXPECT_EQ(about.lblTitle->text(), Module1::gAppTitle);
    // The version is three dotted numbers after 'Version'.
    EXPECT_TRUE(QRegularExpression("^Version \\d+\\.\\d+\\.\\d+$").match(about.lblVersion->text()).hasMatch())
        << about.lblVersion->text().toStdString();
    EXPECT_TRUE(about.cmdOK->isDefault());
    EXPECT_EQ(about.cmdSysInfo->text(), "&System Info...");

    QList<QUrl> opened;
    // The handler replaces real opening, so the test only records the URL it is asked for.
    tiz::core::UrlOpener::setHandler([&](const QUrl &url) {
        opened << url;
        return false;  // a failure is ignored
    });
    emit about.lblLink->linkActivated(about.lblLink->text());
    // The empty handler is set back at once, so the lambda, which captures a local list, cannot
    // run after this test.
    tiz::core::UrlOpener::setHandler({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QString::fromLatin1(frmAbout::kMakersAddress));
}

TEST(frmAbout, WithoutASystemInformationProgramSaysSo)
{
    tiz::test::ScriptedResponder responder;
    QTemporaryDir emptyFolder;
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing at an empty temporary folder, no program can be found. PATH is restored
    // straight after the click.
    qputenv("PATH", emptyFolder.path().toLocal8Bit());
    frmAbout about;
    about.cmdSysInfo->click();
    qputenv("PATH", path);
    EXPECT_EQ(responder.lastPrompt(), "System Information Is Unavailable At This Time");
}
