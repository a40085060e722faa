/*
 * Drives the ui dialog functions through a ScriptedResponder, which answers message boxes, file
 * choosers and modal windows from queued answers and records each message shown, so no window
 * waits for a person.
 */
#include "platform/ui/dialogs.h"
#include "support/scriptedresponder.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace tiz;

TEST(Dialogs, MessageCarriesApplicationTitleWhenNoneGiven)
{
    test::ScriptedResponder responder;
    responder.answerMessage(ui::vbYes);
    EXPECT_EQ(ui::msgBox("Sure?", ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2), ui::vbYes);
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().first().title, ui::applicationTitle());
    EXPECT_EQ(responder.messages().first().style, 292);
}

TEST(Dialogs, ModalWindowsAndFilesAreAnswered)
{
    test::ScriptedResponder responder;
    responder.answerFile("/tmp/a.idb");
    responder.answerModal([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_EQ(ui::openFileName("Open", "*.idb"), "/tmp/a.idb");
    QDialog dialog;
    EXPECT_EQ(ui::execModal(dialog), QDialog::Accepted);
    // Every queued answer must have been taken: the file answer by openFileName and the modal one
    // by execModal.
    EXPECT_TRUE(responder.allAnswersUsed());
}
