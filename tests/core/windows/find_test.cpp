/*
 * Tests the Find dialog, a single shared instance whose ask() shows it modally and keeps the
 * searched text in mbSearch. Handlers run while the dialog is shown: they type into txtFind and
 * click cmdFind or cmdCancel, and each queued answer is used by one ask().
 */
#include "core/windows/dialogs/find.h"

#include "support/scriptedresponder.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Find, RemembersTheTextAfterFindAndForgetsItAfterCancel)
{
    tiz::test::ScriptedResponder responder;
    Find &find = Find::instance();
    // instance() hands back the same object every time.
    EXPECT_EQ(&find, &Find::instance());
    EXPECT_EQ(find.windowTitle(), "Find");

    responder.answerModal([&](QDialog &dialog) {
        EXPECT_EQ(find.txtFind->text(), "");
        find.txtFind->setText("Widget");
        find.cmdFind->click();
        return dialog.result();
    });
    EXPECT_TRUE(find.ask());
    EXPECT_EQ(find.mbSearch, "Widget");

    responder.answerModal([&](QDialog &dialog) {
        EXPECT_EQ(find.txtFind->text(), "Widget");
        // Reopened after a Find, the box offers the last text fully selected, so typing replaces
        // it.
        EXPECT_EQ(find.txtFind->selectedText(), "Widget");
        find.cmdFind->click();
        return dialog.result();
    });
    EXPECT_TRUE(find.ask());
    EXPECT_EQ(find.mbSearch, "Widget");

    responder.answerModal([&](QDialog &dialog) {
        find.txtFind->setText("Other");
        find.cmdCancel->click();
        return dialog.result();
    });
    EXPECT_FALSE(find.ask());
    // Cancel makes ask() return false and clears mbFind, even though new text was typed.
    EXPECT_FALSE(find.mbFind);

    responder.answerModal([&](QDialog &dialog) {
        // After a Cancel, the next showing starts with an empty box.
        EXPECT_EQ(find.txtFind->text(), "");
        dialog.reject();  // Esc
        return dialog.result();
    });
    EXPECT_FALSE(find.ask());
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST(Find, ABlankBoxSearchesForTheEmptyText)
{
    tiz::test::ScriptedResponder responder;
    Find &find = Find::instance();
    responder.answerModal([&](QDialog &dialog) {
        // The instance is shared, so the box may still hold text from earlier tests and is cleared
        // first.
        find.txtFind->clear();
        find.cmdFind->click();
        return dialog.result();
    });
    EXPECT_TRUE(find.ask());
    // An empty box is still a search: ask() returns true with an empty mbSearch.
    EXPECT_EQ(find.mbSearch, "");
}
