/*
 * Tests dlgYesNo, a modal question whose buttons each set a member before closing it, and
 * AskMissingItemInYesNoDialog, which asks the missing-item question through it. A
 * ScriptedResponder answers each modal showing with a handler that sets the 'without question' box
 * and clicks a button found by its object name.
 */
#include "core/windows/detaillines.h"
#include "core/windows/dialogs/dlgyesno.h"

#include "support/scriptedresponder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A handler that ticks the box (or not) and presses a button of the dialog.
std::function<int(QDialog &)> pressing(const char *button, bool tick = false)
{
    // A dynamic_cast on a reference throws std::bad_cast if the dialog shown is not a dlgYesNo,
    // which fails the test instead of using the wrong type.
    return [button, tick](QDialog &dialog) {
        auto &question = dynamic_cast<dlgYesNo &>(dialog);
        question.Check1->setChecked(tick);
        dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        // The dialog's result is handed back as the outcome of its modal showing.
        return dialog.result();
    };
}

}  // namespace

TEST(dlgYesNo, EachButtonSetsItsMemberAndCloses)
{
    tiz::test::ScriptedResponder responder;
    const struct
    {
        const char *button;
        bool tick;
        bool answ;
        int cNotAsk;
        bool updateAll, onlyAdd, cancel;
    } cases[] = {
        {"cmdYes", true, true, 1, false, false, false},   {"cmdYes", false, true, 0, false, false, false},
        {"cmdNo", true, false, 0, false, false, false},   {"cmdUpdateAll", false, false, 0, true, false, false},
        {"cmdOnlyAdd", false, false, 0, false, true, false}, {"cmdCancel", false, false, 0, false, false, true},
    };
    for (const auto &c : cases) {
        // A fresh dialog for each case, so flags set by a previous press cannot carry over.
        dlgYesNo question;
        EXPECT_EQ(question.windowTitle(), "Yes or No");
        EXPECT_FALSE(question.answ);
        responder.answerModal(pressing(c.button, c.tick));
        EXPECT_EQ(question.ask("Add it?"), c.answ) << c.button;
        EXPECT_EQ(question.Msg->text(), "Add it?");
        EXPECT_EQ(question.cNotAsk, c.cNotAsk) << c.button;
        EXPECT_EQ(question.pbUpdateAll, c.updateAll) << c.button;
        EXPECT_EQ(question.pbOnlyAdd, c.onlyAdd) << c.button;
        EXPECT_EQ(question.pbCancel, c.cancel) << c.button;
    }
}

TEST(dlgYesNo, OnlyYesAndNoShowUnlessACallerAsksForMore)
{
    dlgYesNo question;
    // The dialog must be shown for isVisible to tell hidden buttons from shown ones.
    question.show();
    EXPECT_TRUE(question.cmdYes->isVisible());
    EXPECT_TRUE(question.cmdNo->isVisible());
    EXPECT_EQ(question.Check1->text(), "Add records without question");
    for (QPushButton *hidden : {question.cmdUpdateAll, question.cmdOnlyAdd, question.cmdCancel})
        EXPECT_FALSE(hidden->isVisible());
    // The ampersands mark the keyboard mnemonics.
    EXPECT_EQ(question.cmdUpdateAll->text(), "Update &all");
    EXPECT_EQ(question.cmdOnlyAdd->text(), "Add &new only");
}

TEST(dlgYesNo, TheMissingItemQuestionAsksThroughIt)
{
    tiz::test::ScriptedResponder responder;
    // A ticked Yes gives both yes and 'add the rest without asking'.
    responder.answerModal(pressing("cmdYes", true));
    const auto all = Module1::AskMissingItemInYesNoDialog("Add?");
    EXPECT_TRUE(all.yes);
    EXPECT_TRUE(all.addRestWithoutAsking);
    // A ticked No gives neither, because the tick counts only with Yes.
    responder.answerModal(pressing("cmdNo", true));
    const auto no = Module1::AskMissingItemInYesNoDialog("Add?");
    EXPECT_FALSE(no.yes);
    EXPECT_FALSE(no.addRestWithoutAsking);
    // Closing the window by its title bar is No.
    responder.answerModal([](QDialog &dialog) {
        // Rejecting the dialog, as closing it by its title bar does, gives no Yes.
        dialog.reject();
        return dialog.result();
    });
    EXPECT_FALSE(Module1::AskMissingItemInYesNoDialog("Add?").yes);
}
