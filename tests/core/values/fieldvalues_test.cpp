/*
 * Checks the helpers that turn missing field values (an empty Value, null, blank text) into
 * defaults: empty text, the text "0" or the number 0. It also checks how numbers are read from
 * text. IsNumeric, NumOrZero and CommaToPoint read numbers in the user locale, which LocaleScope
 * sets to German for a test, so "1,5" counts as numeric there.
 */
#include "core/values/fieldvalues.h"

#include "support/localescope.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Module1;
using tiz::Value;
using tiz::test::LocaleScope;

TEST(FieldValues, FieldTextGivesTheEmptyTextForMissingValuesOnly)
{
    for (const Value &missing : {Value(), Value::null(), Value(""), Value("   ")})
        EXPECT_EQ(FieldText(missing), Value("")) << tiz::kindName(missing.kind()).toStdString();
    EXPECT_EQ(FieldText(Value("abc ")), Value("abc "));
    // Zero is not a missing value, so it comes back unchanged and keeps its integer kind.
    EXPECT_EQ(FieldText(Value(0)).kind(), Value::Kind::Integer);
    EXPECT_EQ(FieldText(Value(0)), Value(0));
}

TEST(FieldValues, FieldNumGivesTheTextZeroForMissingValues)
{
    for (const Value &missing : {Value(), Value::null(), Value("  ")})
        EXPECT_EQ(FieldNum(missing), Value("0"));
    EXPECT_EQ(FieldNum(Value(12.5)), Value(12.5));
    // Numeric text comes back as it is, trailing space included; only blank text becomes "0".
    EXPECT_EQ(FieldNum(Value("7 ")), Value("7 "));
}

TEST(FieldValues, FieldDateKeepsBlankTexts)
{
    // Unlike FieldText, blank text is kept; only an empty Value or null becomes "".
    EXPECT_EQ(FieldDate(Value("  ")), Value("  "));
    EXPECT_EQ(FieldDate(Value::null()), Value(""));
    EXPECT_EQ(FieldDate(Value()), Value(""));
    const QDate day(2026, 5, 3);
    EXPECT_EQ(FieldDate(Value(day)), Value(day));
}

TEST(FieldValues, NullToZero)
{
    EXPECT_EQ(NullToZero(Value::null()), Value(0));
    EXPECT_EQ(NullToZero(Value()), Value(0));
    EXPECT_EQ(NullToZero(Value("x")), Value("x"));
}

TEST(FieldValues, NumOrZeroFollowsTheNumericTest)
{
    EXPECT_EQ(NumOrZero(Value("word")), 0);
    EXPECT_EQ(NumOrZero(Value::null()), 0);
    EXPECT_EQ(NumOrZero(Value("")), 0);
    EXPECT_EQ(NumOrZero(Value()), 0);
    EXPECT_EQ(NumOrZero(Value("12.5")), 12.5);
    EXPECT_EQ(NumOrZero(Value(" -3 ")), -3);
    EXPECT_EQ(NumOrZero(Value(7)), 7);
}

TEST(FieldValues, NumericTestUsesTheUserLocale)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(IsNumeric(Value("1,5")));
    EXPECT_EQ(NumOrZero(Value("1.234,5")), 1234.5);
    EXPECT_FALSE(IsNumeric(Value::null()));
    EXPECT_FALSE(IsNumeric(Value("")));
    // An empty Value counts as numeric, while null and empty text do not.
    EXPECT_TRUE(IsNumeric(Value()));
    EXPECT_FALSE(IsNumeric(Value(QDate(2026, 1, 1))));
}

TEST(FieldValues, ValOrZeroReadsTheLeadingNumberOfNumericValues)
{
    // "12abc" fails the numeric test as a whole and gives 0, although LeadingNumber alone would
    // read 12 from it; "1e3" passes and is read as 1000.
    EXPECT_EQ(ValOrZero(Value("12abc")), 0);
    EXPECT_EQ(ValOrZero(Value("1e3")), 1000);
    EXPECT_EQ(ValOrZero(Value::null()), 0);
    EXPECT_EQ(ValOrZero(Value(2.5)), 2.5);
    EXPECT_EQ(ValOrZero(Value(" 42 ")), 42);
}

TEST(FieldValues, LeadingNumberReading)
{
    struct Case
    {
        const char *text;
        double expected;
    };
    // Spaces between digits are skipped ("1 2 3" gives 123). Reading stops at the first other
    // character ("3.2.1" gives 3.2, "1,5" gives 1), and an exponent with no digits is dropped
    // ("1e" gives 1).
    const Case cases[] = {{"tr000012", 0}, {"12abc", 12},  {"1e3", 1000},  {"  -4.5x", -4.5},
                          {"1 2 3", 123},  {"0000007", 7}, {"1e", 1},      {"1e+2", 100},
                          {".5", 0.5},     {"", 0},        {"-", 0},       {"3.2.1", 3.2},
                          {"INV-009", 0},  {"+8", 8},      {"1,5", 1}};
    for (const Case &c : cases)
        EXPECT_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

TEST(FieldValues, CommaToPointChangesOnlyNumericTexts)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    QString number = "1,5";
    EXPECT_EQ(CommaToPoint(number), "1.5");
    EXPECT_EQ(number, "1.5");
    QString word = "abc,d";
    // Non-numeric text returns "0" and the argument is left as it was; numeric text is changed in
    // place.
    EXPECT_EQ(CommaToPoint(word), "0");
    EXPECT_EQ(word, "abc,d");
}
