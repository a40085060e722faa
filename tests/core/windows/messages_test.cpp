#include "core/windows/messages.h"
#include "platform/ui/dialogs.h"
#include "support/scriptedresponder.h"

#include <gtest/gtest.h>

using namespace Module1;
using namespace tiz;

TEST(Messages, ErrorListShowsOneLinePerError)
{
    test::ScriptedResponder responder;
    ShowErrorList({{19, "constraint failed"}, {-2147467259, "no such table: Invoice"}});
    ShowErrorList({});
    ASSERT_EQ(responder.messages().size(), 2);
    const ui::MessageRequest &box = responder.messages().first();
    EXPECT_EQ(box.prompt, "19 - constraint failed\r\n-2147467259 - no such table: Invoice\r\n");
    EXPECT_EQ(box.style, ui::vbOKOnly);
    EXPECT_EQ(box.title, "Tarvel Rivirized Izeziv");
    EXPECT_EQ(responder.messages().last().prompt, "");
}

TEST(Messages, ConfirmCloseWithoutSave)
{
    test::ScriptedResponder responder;
    responder.answerMessage(ui::vbYes);
    responder.answerMessage(ui::vbNo);
    EXPECT_TRUE(ConfirmCloseWithoutSave());
    EXPECT_FALSE(ConfirmCloseWithoutSave());
    const ui::MessageRequest &box = responder.messages().first();
    EXPECT_EQ(box.prompt, "Are you sure you want to close the form without save?");
    EXPECT_EQ(box.title, "Close without save ");
    EXPECT_EQ(box.style, 292);
    EXPECT_EQ(box.helpContext, 1000);
}

TEST(Messages, AskYesNoGivesAnEmptyTitleItsDefault)
{
    test::ScriptedResponder responder;
    responder.answerMessage(ui::vbYes);
    responder.answerMessage(ui::vbNo);
    QString title;
    EXPECT_TRUE(AskYesNo("Delete?", title));
    EXPECT_EQ(title, "Yes or not");
    QString own = "Delete";
    EXPECT_FALSE(AskYesNo("Delete?", own));
    EXPECT_EQ(responder.messages().first().title, "Yes or not");
    EXPECT_EQ(responder.messages().last().title, "Delete");
    EXPECT_EQ(responder.messages().last().style, 292);
}

TEST(Messages, AskYesNoWithAFixedTitle)
{
    test::ScriptedResponder responder;
    responder.answerMessage(ui::vbYes);
    EXPECT_TRUE(AskYesNo("Delete?"));
    EXPECT_EQ(responder.messages().first().title, "Yes or not");
}
