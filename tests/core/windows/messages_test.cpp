/*
 * Tests of the message box helpers, using a scripted responder that records each box request and
 * returns a scripted answer. ShowErrorList writes each error as "code - text" ending in CRLF and
 * shows it in an OK-only box with a fixed title. The question cases are driven from a table: each
 * runs one call under a fresh responder and checks the answer turned into a bool, the prompt, the
 * title shown and the box's style and help context.
 */
#include "core/windows/dialogs/messages.h"
#include "platform/ui/dialogs.h"
#include "support/scriptedresponder.h"

#include <gtest/gtest.h>

using namespace Module1;
using namespace tiz;

TEST(Messages, ErrorListShowsOneLinePerError)
{
    // Boxes are read back from responder.messages() in the order they were shown, so the first is
    // the two-error list.
    test::ScriptedResponder responder;
    ShowErrorList({{19, "constraint failed"}, {-2147467259, "no such table: Invoice"}});
    // An empty list still shows a box, only with an empty prompt, which is why two boxes are
    // recorded.
    ShowErrorList({});
    ASSERT_EQ(responder.messages().size(), 2);
    const ui::MessageRequest &box = responder.messages().first();
    // Every line, the last included, ends in "\r\n".
    EXPECT_EQ(box.prompt, "19 - constraint failed\r\n-2147467259 - no such table: Invoice\r\n");
    EXPECT_EQ(box.style, ui::vbOKOnly);
    EXPECT_EQ(box.title, "Tarvel Rivirized Izeziv");
    EXPECT_EQ(responder.messages().last().prompt, "");
}

// Every question is a Yes/No box with No as default (292) and help context
// 1000; only Yes answers True.
TEST(Messages, QuestionsAreYesNoBoxesWhereOnlyYesCounts)
{
    // The close confirmation with its fixed prompt, AskYesNo with a title it may write back, and
    // AskYesNo with a const title.
    enum class Ask { CloseWithoutSave, YesNoIntoTitle, YesNoFixedTitle };
    struct Case
    {
        const char *what;
        Ask ask;
        QString title; // the caller's title
        // The button the responder returns for the one box.
        int answer;
        bool result;
        QString prompt;
        QString shownTitle;
    };
    const QString closePrompt = "Are you sure you want to close the form without save?";
    // In the last case the answer is vbCancel, which is not Yes, so the result is false.
    const Case cases[] = {
        { "close without save, Yes", Ask::CloseWithoutSave, "", ui::vbYes, true, closePrompt,
            "Close without save " },
        { "close without save, No", Ask::CloseWithoutSave, "", ui::vbNo, false, closePrompt,
            "Close without save " },
        { "an empty title gets its default", Ask::YesNoIntoTitle, "", ui::vbYes, true, "Delete?",
            "Yes or not" },
        { "an own title is kept", Ask::YesNoIntoTitle, "Delete", ui::vbNo, false, "Delete?",
            "Delete" },
        { "a fixed empty title", Ask::YesNoFixedTitle, "", ui::vbYes, true, "Delete?",
            "Yes or not" },
        { "a fixed own title", Ask::YesNoFixedTitle, "Remove", ui::vbCancel, false, "Delete?",
            "Remove" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedResponder responder;
        responder.answerMessage(c.answer);
        // A copy, so AskYesNo can write the shown title into it without touching the table.
        QString title = c.title;
        bool result = false;
        switch (c.ask) {
        case Ask::CloseWithoutSave:
            result = ConfirmCloseWithoutSave();
            break;
        case Ask::YesNoIntoTitle:
            result = AskYesNo(c.prompt, title);
            // The caller's variable holds the title shown.
            EXPECT_EQ(title, c.shownTitle);
            break;
        case Ask::YesNoFixedTitle:
            // The const title is not written back, so only the box's title is checked for this
            // form.
            result = AskYesNo(c.prompt, std::as_const(title));
            break;
        }
        EXPECT_EQ(result, c.result);
        // ASSERT so that first() below is never read from an empty list.
        ASSERT_EQ(responder.messages().size(), 1);
        const ui::MessageRequest &box = responder.messages().first();
        EXPECT_EQ(box.prompt, c.prompt);
        EXPECT_EQ(box.title, c.shownTitle);
        EXPECT_EQ(box.style, 292);
        EXPECT_EQ(box.helpContext, 1000);
    }
}
