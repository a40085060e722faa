// The messages of failures a clerk may try again after: the program's
// sentence first, then the engine's words on the same line, without the
// line breaks and tabs of the client library.

#include "platform/db/failuremessages.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using tiz::db::FailureMessages;

namespace {

// True if any character is a control character, such as a line break, a tab or the bell, which
// oneLine must remove.
bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Text as the PostgreSQL client library gives it: several lines, a double space after FATAL:,
// tab-indented continuation lines and a final line break.
const QString kLibpqLoss = QStringLiteral(
    "FATAL:  terminating connection due to administrator command\n"
    "server closed the connection unexpectedly\n"
    "\tThis probably means the server terminated abnormally\n"
    "\tbefore or while processing the request.\n");

TEST(FailureMessagesTest, TheEnginesTextComesOnOneLineAfterTheProgramsSentence)
{
    // Once joined, the double space is collapsed and a line break between sentences becomes "; ".
    // The tabbed line that starts with a capital gets a full stop before it, and the last line
    // break goes.
    const QString oneLine = QStringLiteral(
        "FATAL: terminating connection due to administrator command; server closed the connection "
        "unexpectedly. This probably means the server terminated abnormally before or while processing the "
        "request.");
    EXPECT_EQ(FailureMessages::oneLine(kLibpqLoss), oneLine);

    const struct
    {
        QString message;
        QString sentence;
    } cases[] = {
        { FailureMessages::connectionLost(kLibpqLoss, FailureMessages::Reopening::Done),
          QStringLiteral("The connection to the server was lost. It has been opened again: try again.") },
        { FailureMessages::connectionLost(kLibpqLoss, FailureMessages::Reopening::Failed),
          QStringLiteral("The connection to the server was lost. The server cannot be reached now; try again "
                         "when it is back.") },
        { FailureMessages::connectionLost(kLibpqLoss, FailureMessages::Reopening::Later),
          QStringLiteral("The connection to the server was lost. The unfinished work was not stored; try again.") },
        { FailureMessages::fileInUse(kLibpqLoss),
          QStringLiteral("Another user or program is using the company file. Nothing was changed; try again in "
                         "a moment.") },
    };
    for (const auto &each : cases) {
        // Every message is its sentence, a space, and the engine's one-line text in parentheses;
        // with error number 8006 each counts as worth trying again.
        EXPECT_EQ(each.message, each.sentence + QStringLiteral(" (") + oneLine + QLatin1Char(')'));
        EXPECT_FALSE(hasControlCharacters(each.message)) << each.message.toStdString();
        EXPECT_TRUE(FailureMessages::mayTryAgain({ { 8006, each.message } })) << each.message.toStdString();
    }
}

// Another clerk's hold of a row is told in words, the server's own words
// left out.
TEST(FailureMessagesTest, AHeldRecordIsToldInWordsWithoutTheServersText)
{
    // The server's lock-timeout text is dropped; only the fixed sentence remains.
    const QString held = FailureMessages::serverDataInUse(QStringLiteral("canceling statement due to lock timeout"));
    EXPECT_EQ(held, QStringLiteral("Another clerk is saving or changing the same record and holds it; it was not "
                                   "free in time. Nothing was changed; try again in a moment."));
    EXPECT_TRUE(FailureMessages::isDataInUse({ { 55, held } }));
    EXPECT_TRUE(FailureMessages::mayTryAgain({ { 55, held } }));
    // Nor does the server's wording come out through numbersInUse.
    EXPECT_FALSE(FailureMessages::numbersInUse(held).contains(QLatin1String("lock timeout")));
}

TEST(FailureMessagesTest, LinesAndSpacesOfEngineTextsAreJoined)
{
    // Runs of spaces and tabs become one space, and the ends are trimmed. A plain line break
    // becomes "; ", unless the line before ends with a full stop, in which case a space follows
    // it. \r\n counts as one break. A tabbed continuation joins with a space, or with ". " when it
    // starts with a capital. The bell is dropped, and empty text stays empty.
    const struct
    {
        const char *engine;
        const char *joined;
    } cases[] = {
        { "database is locked", "database is locked" },
        { "  two  spaces\tand a tab  ", "two spaces and a tab" },
        { "first message\nsecond message", "first message; second message" },
        { "a sentence.\nanother", "a sentence. another" },
        { "windows\r\nline end", "windows; line end" },
        { "goes on\n\tbelow", "goes on below" },
        { "ends here\n\tAnother begins", "ends here. Another begins" },
        { "ends here.\n\tAnother begins", "ends here. Another begins" },
        { "bell\x07 inside", "bell inside" },
        { "", "" },
    };
    for (const auto &each : cases)
        EXPECT_EQ(FailureMessages::oneLine(QString::fromLatin1(each.engine)), QString::fromLatin1(each.joined))
            << each.engine;
    // Without words from the engine the sentence stands alone.
    EXPECT_EQ(FailureMessages::fileInUse(QString()),
              QStringLiteral("Another user or program is using the company file. Nothing was changed; try again in "
                             "a moment."));
}

TEST(FailureMessagesTest, AnUnknownOutcomeIsNotOfferedAsWorthRepeating)
{
    // kOutcomeUnknown errors, whether built from engine text or from the server's silence, are not
    // offered as worth repeating.
    const tiz::ProviderErrors unknown{ { FailureMessages::kOutcomeUnknown,
                                         FailureMessages::outcomeUnknown(kLibpqLoss) } };
    EXPECT_TRUE(FailureMessages::isOutcomeUnknown(unknown));
    EXPECT_FALSE(FailureMessages::mayTryAgain(unknown));
    EXPECT_FALSE(hasControlCharacters(unknown.first().description));
    // Both unknown kinds share one error number, so the description tells them apart: the one
    // built from engine text is not the silence kind.
    EXPECT_FALSE(FailureMessages::isOutcomeUnknownAfterSilence(unknown));
    const tiz::ProviderErrors unanswered{ { FailureMessages::kOutcomeUnknown,
                                            FailureMessages::outcomeUnknownAfterSilence(30) } };
    EXPECT_TRUE(FailureMessages::isOutcomeUnknown(unanswered));
    EXPECT_TRUE(FailureMessages::isOutcomeUnknownAfterSilence(unanswered));
    EXPECT_FALSE(FailureMessages::mayTryAgain(unanswered));
    EXPECT_TRUE(unanswered.first().description.startsWith(
        QLatin1String("The server did not answer the save within 30 seconds")));
    // serverSilent with number 8006 may be tried again and is no unknown outcome.
    const tiz::ProviderErrors silent{ { 8006, FailureMessages::serverSilent(30, true) } };
    EXPECT_TRUE(FailureMessages::mayTryAgain(silent));
    EXPECT_FALSE(FailureMessages::isOutcomeUnknown(silent));
    EXPECT_TRUE(silent.first().description.startsWith(QLatin1String("The server does not answer. No answer came within 30 seconds")));
    // A text that merely mentions a known sentence is no such failure.
    EXPECT_FALSE(FailureMessages::mayTryAgain({ { 1, QStringLiteral("Error: The server does not answer.") } }));
}

}  // namespace
