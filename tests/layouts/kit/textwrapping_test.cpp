// Long descriptions and comments cut into lines, measured with a font whose
// every character is 100 twips wide: a description column of 4000 twips
// takes 36 characters a line (5500 twips: 50), a comment 44.

#include "layouts/kit/textwrapping.h"

#include <gtest/gtest.h>

using namespace tiz::layouts;

namespace {

// Serves as the width measure: any text is 100 twips per character.
double monospaceWidth(const QString &text)
{
    return 100.0 * double(text.size());
}

// Builds a run of n copies of c, to make long unbroken words.
QString times(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

// A text without blanks is cut hard at 36 characters. A comma breaks only on later lines, a
// semicolon stays at the end of its line, and a tab prints as "|".
TEST(TextWrapping, DescriptionsBreakAtMarksBlanksSemicolonsAndOnLaterLinesCommas)
{
    const struct
    {
        const char *name;
        QString text;
        double width;
        QStringList lines;
    } cases[] = {
        {"fits", QStringLiteral("Short text"), 4000, {QStringLiteral("Short text")}},
        {"CR LF", QStringLiteral("Line one\r\nLine two"), 4000, {QStringLiteral("Line one "), QStringLiteral(" Line two")}},
        {"no blanks", times('A', 50), 4000, {times('A', 36), times('A', 14)}},
        {"comma only on later lines", times('X', 40) + QLatin1Char(',') + times('Y', 40), 4000,
         {times('X', 36), QStringLiteral("XXXX,"), times('Y', 40)}},
        {"blank before #", QStringLiteral("abc #") + times('d', 40), 4000,
         {QStringLiteral("abc #") + times('d', 31), times('d', 9)}},
        {"semicolon", QStringLiteral("abc;def") + times('g', 40), 4000,
         {QStringLiteral("abc;"), QStringLiteral("def") + times('g', 33), times('g', 7)}},
        {"last blank in the budget", QStringLiteral("one two three four five six seven eight nine"), 4000,
         {QStringLiteral("one two three four five six seven "), QStringLiteral("eight nine")}},
        {"wide column", times('A', 60), 5500, {times('A', 50), times('A', 10)}},
        {"single control character", QStringLiteral("a\tb"), 4000, {QStringLiteral("a|b")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextWrapping::description(c.text, c.width, monospaceWidth), c.lines);
    }
}

// markBreaks turns each CR LF into breaks first, and comment() then wraps to 44 characters.
TEST(TextWrapping, CommentsBreakAtMarksThenBlanksCommasSemicolonsThenBeforeTheBudget)
{
    const struct
    {
        const char *name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"CR LF", QStringLiteral("ab\r\ncd"), {QStringLiteral("ab "), QStringLiteral(" cd")}},
        {"two pairs leave an empty line", QStringLiteral("ab\r\n\r\ncd"),
         {QStringLiteral("ab "), QStringLiteral("  "), QStringLiteral(" cd")}},
        {"no break character", times('Z', 50), {times('Z', 43), times('Z', 7)}},
        {"comma", times('Z', 30) + QLatin1Char(',') + times('Z', 30),
         {times('Z', 30) + QLatin1Char(','), times('Z', 30)}},
    };
    // Two CR LF pairs give an empty line of two blanks. Text with no break point is cut at 43, one
    // under the budget, and a comma ends its line.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextWrapping::comment(TextWrapping::markBreaks(c.text), 44), c.lines);
    }
}

}  // namespace
