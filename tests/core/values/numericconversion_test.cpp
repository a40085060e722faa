#include "core/values/decimals/numericconversion.h"

#include "support/localescope.h"

#include <QLocale>
#include <gtest/gtest.h>

using modFunctions::ToDouble;
using modFunctions::ToLong;
using tiz::Value;
using tiz::test::LocaleScope;

TEST(NumericConversion, ToLongRoundsHalvesToTheEvenNumber)
{
    const struct
    {
        Value input;
        std::int32_t expected;
    } cases[] = {
        {Value("2.5"), 2},   {Value("3.5"), 4},    {Value("-2.5"), -2}, {Value("-3.5"), -4},
        {Value("2.51"), 3},  {Value(0.5), 0},      {Value(1.5), 2},     {Value("abc"), 0},
        {Value(""), 0},      {Value::null(), 0},   {Value(true), -1},   {Value(" 17 "), 17},
        {Value("2147483647"), 2147483647},         {Value("-2147483648"), -2147483647 - 1},
    };
    for (const auto &c : cases) {
        const auto result = ToLong(c.input);
        // Text, doubles, blank, Null and booleans all give a value; true gives -1, and text that
        // is not a number gives 0.
        ASSERT_TRUE(result.has_value()) << c.input.toText().toStdString();
        EXPECT_EQ(*result, c.expected) << c.input.toText().toStdString();
    }
}

TEST(NumericConversion, ToLongBeyondThe32BitRangeIsAnOverflowNotANumber)
{
    // 2147483647.5 rounds to the even 2147483648, past the 32-bit maximum, so it is an overflow
    // too.
    for (const Value &big : {Value("2147483648"), Value("-2147483649"), Value(1e300), Value("2147483647.5")})
        EXPECT_FALSE(ToLong(big).has_value()) << big.toText().toStdString();
    EXPECT_EQ(modFunctions::OverflowText(Value("3000000000")),
              "The number 3000000000 is too large for a whole number (-2147483648 to 2147483647).");
}

TEST(NumericConversion, ConversionsReadTheUsersSeparators)
{
    // While the scope lives, the locale is German, where the point groups thousands and the comma
    // marks decimals.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(ToDouble(Value("1.234,5")), 1234.5);
    // "2,5" reads as 2.5 here and rounds to the even 2.
    EXPECT_EQ(ToLong(Value("2,5")), 2);
    // Trailing letters make the text no number, which gives 0.
    EXPECT_DOUBLE_EQ(ToDouble(Value("12abc")), 0);
    EXPECT_DOUBLE_EQ(ToDouble(Value(7.25)), 7.25);
}
