/*
 * Checks how TwoDigitYear widens two-digit years into full ones and how it reads month/day/year
 * texts into QDate values, including the inputs it must refuse.
 */
#include "core/values/twodigityear.h"

#include <gtest/gtest.h>

using tiz::core::TwoDigitYear;

TEST(TwoDigitYear, OneCenturyWindowFrom1930To2029)
{
    // Values 0 to 29 land in the 2000s and 30 to 99 in the 1900s. Values of 100 or more come back
    // as they are, so 100 stays the year 100.
    const std::pair<int, int> cases[] = {{0, 2000}, {24, 2024}, {29, 2029}, {30, 1930}, {99, 1999},
                                         {100, 100}, {1999, 1999}, {2024, 2024}};
    for (const auto &[written, full] : cases)
        EXPECT_EQ(TwoDigitYear::expand(written), full) << written;
}

TEST(TwoDigitYear, MonthDayYearTexts)
{
    // Surrounding spaces are trimmed. The separator may be a slash, a dash or a dot, and a
    // four-digit year such as 1776 is kept as written.
    const struct
    {
        const char *text;
        QDate day;
    } dates[] = {
        {"03/01/24", QDate(2024, 3, 1)},  {"12/31/99", QDate(1999, 12, 31)}, {"3/1/2024", QDate(2024, 3, 1)},
        {" 02/29/24 ", QDate(2024, 2, 29)}, {"01-15-30", QDate(1930, 1, 15)}, {"07.04.1776", QDate(1776, 7, 4)},
    };
    for (const auto &c : dates)
        EXPECT_EQ(TwoDigitYear::parseMonthDayYear(c.text), std::optional<QDate>(c.day)) << c.text;
    // These are refused: empty text, month 13, February 30, February 29 in a non-leap year, no
    // year, a three-digit year, mixed separators, letters, and trailing text.
    for (const char *text : {"", "13/01/24", "02/30/24", "02/29/23", "03/01", "03/01/245", "03/01-24", "a/b/cc",
                             "03/01/24 x"})
        EXPECT_FALSE(TwoDigitYear::parseMonthDayYear(text).has_value()) << text;
}
