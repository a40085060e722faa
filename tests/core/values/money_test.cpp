/*
 * Tests the exact decimal types Money and DecimalNumber: quantity times price, percent,
 * proportional share, rounding, sums, and reading and writing text and doubles. The helpers
 * dereference the optional from fromText, so they are only given text that parses. The cases pin
 * down two rules. Exact halves round away from zero, done once on the exact result. A double
 * converts to the shortest decimal that reads back as the same double.
 */
#include "core/values/decimals/money.h"

#include <gtest/gtest.h>

using tiz::core::DecimalNumber;
using tiz::core::Money;

namespace {

DecimalNumber decimal(const char *text)
{
    return *DecimalNumber::fromText(QString::fromLatin1(text));
}

Money money(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

}  // namespace

TEST(Money, QuantityTimesPriceRoundsItsExactHalfAwayFromZeroOnce)
{
    const struct
    {
        const char *quantity;
        const char *price;
        int decimals;
        const char *expected;
    } cases[] = {
        {"7", "0.145", 2, "1.02"},    {"-7", "0.145", 2, "-1.02"},  {"3", "3.333", 2, "10.00"},
        {"3", "1.999", 2, "6.00"},     {"1", "1.005", 2, "1.01"},     {"1", "2.675", 2, "2.68"},
        {"1", "-2.675", 2, "-2.68"},  {"0.5", "0.01", 2, "0.01"},    {"0.5", "-0.01", 2, "-0.01"},
        // Rounded once: 0.0044999 is not first taken to 0.0045.
        {"1", "0.0044999", 2, "0.00"}, {"2.5", "0.1234", 4, "0.3085"}, {"3", "0.145", 0, "0"},
        {"1.5", "3", 0, "5"},          {"12", "100000000", 2, "1200000000.00"},
    };
    // 7 x 0.145 is exactly 1.015, a half at two places, so it rounds away from zero to 1.02; 12 x
    // 100000000 checks that a large product keeps every digit.
    for (const auto &c : cases)
        EXPECT_EQ(Money::product(decimal(c.quantity), decimal(c.price), c.decimals).toText(c.decimals),
                  QString::fromLatin1(c.expected))
            << c.quantity << " x " << c.price;
}

TEST(Money, PercentOfAnAmountRoundsTheExactHalfAwayFromZero)
{
    const struct
    {
        const char *amount;
        const char *percent;
        const char *expected;
    } cases[] = {
        {"12.30", "5", "0.62"},      {"0.15", "10", "0.02"},      {"-12.30", "5", "-0.62"},
        {"12.30", "-5", "-0.62"},    {"140.00", "8.375", "11.73"}, {"12.00", "8.375", "1.01"},
        {"108.00", "8.375", "9.05"}, {"116.00", "8.375", "9.72"}, {"124.00", "8.375", "10.39"},
        {"132.00", "8.375", "11.06"}, {"148.00", "8.375", "12.40"}, {"156.00", "8.375", "13.07"},
        {"-140.00", "8.375", "-11.73"}, {"0.60", "8.375", "0.05"}, {"59.997", "10", "6.00"},
    };
    // 12.30 x 5% is exactly 0.615, which becomes 0.62; 140.00 x 8.375% is exactly 11.725, which
    // becomes 11.73.
    for (const auto &c : cases)
        EXPECT_EQ(money(c.amount).percent(decimal(c.percent), 2), money(c.expected)) << c.percent << "% of " << c.amount;
}

TEST(Money, StoredDoublesReadAsTheDecimalTheyStandFor)
{
    // units() counts ten-thousandths, so 1.015 is 10150; 0.00005 is half a unit and rounds away
    // from zero to 1 or -1, while 0.00004999 falls to 0.
    EXPECT_EQ(Money::fromDouble(1.015).units(), 10150);
    EXPECT_EQ(Money::fromDouble(-0.615).units(), -6150);
    EXPECT_EQ(Money::fromDouble(65.014).units(), 650140);
    EXPECT_EQ(Money::fromDouble(0.00005).units(), 1);
    EXPECT_EQ(Money::fromDouble(-0.00005).units(), -1);
    EXPECT_EQ(Money::fromDouble(0.00004999).units(), 0);
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet it still reads as 3000 units.
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2).units(), 3000);
    EXPECT_EQ(Money::fromDouble(0.0).units(), 0);
    // A stored amount reads back as the very double it was written from.
    for (double stored : {1.015, -5.997, 66.84, 0.0001, 123456789.1234, -0.615})
        EXPECT_EQ(Money::fromDouble(stored).toDouble(), stored);
}

TEST(Money, RoundingIsOnTheDecimalValue)
{
    const struct
    {
        const char *amount;
        int decimals;
        const char *expected;
    } cases[] = {
        {"1.015", 2, "1.02"},  {"-1.015", 2, "-1.02"}, {"2.675", 2, "2.68"}, {"0.005", 2, "0.01"},
        {"-0.005", 2, "-0.01"}, {"0.0049", 2, "0.00"}, {"65.014", 2, "65.01"}, {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},     {"1.2345", 4, "1.2345"}, {"1.2345", 3, "1.235"}, {"1.2344", 9, "1.2344"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(money(c.amount).rounded(c.decimals), money(c.expected)) << c.amount;
    // 1.015 from a double rounds to 1.02 because the rounding works on the decimal 1.015, not on
    // the nearest binary value.
    EXPECT_EQ(Money::fromDouble(1.015).rounded(2).toDouble(), 1.02);
}

TEST(Money, SumsAreExact)
{
    // A default Money is zero; ten additions of 0.1 give exactly 1.
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::fromInteger(1));
    EXPECT_EQ(sum.toDouble(), 1.0);
    EXPECT_EQ(money("65.01") - money("65.01"), Money());
    EXPECT_EQ(-money("1.5"), money("-1.5"));
    EXPECT_LT(money("-0.01"), Money());
    EXPECT_GT(money("0.0001"), Money());
}

TEST(Money, TextReadsPlainDecimalsAndRefusesTheRest)
{
    EXPECT_EQ(money("12.3456").units(), 123456);
    EXPECT_EQ(money(" -0.5 ").units(), -5000);
    EXPECT_EQ(money("+3").units(), 30000);
    EXPECT_EQ(money(".25").units(), 2500);
    EXPECT_EQ(money("0.00005").units(), 1);
    EXPECT_EQ(money("0.000049999999999999").units(), 0);
    // Only plain decimal text is accepted: empty text, a lone sign or point, commas, exponents,
    // two points, inner spaces and a number too large are all refused.
    for (const char *bad : {"", "-", ".", "1,5", "1.2.3", "abc", "1e5", "12 3", "99999999999999999999"})
        EXPECT_FALSE(Money::fromText(QString::fromLatin1(bad))) << bad;
}

TEST(Money, TextIsWrittenAtTheGivenPlaces)
{
    EXPECT_EQ(money("1234.5").toText(2), QStringLiteral("1234.50"));
    // -0.004 rounds to zero at two places and is written without a minus sign.
    EXPECT_EQ(money("-0.004").toText(2), QStringLiteral("0.00"));
    EXPECT_EQ(money("-0.005").toText(2), QStringLiteral("-0.01"));
    EXPECT_EQ(money("0.5").toText(0), QStringLiteral("1"));
    EXPECT_EQ(money("7").toText(4), QStringLiteral("7.0000"));
    EXPECT_EQ(money("-0.0001").toText(4), QStringLiteral("-0.0001"));
}

TEST(Money, AShareInProportionIsRoundedOnce)
{
    // A discount of -10.00 shared over 30.00 taxable of 90.00.
    EXPECT_EQ(money("-10.00").proportion(money("30.00"), money("90.00"), 2), money("-3.33"));
    // -10 x 30 / 90 is -3.333..., cut to four places here.
    EXPECT_EQ(money("-10.00").proportion(money("30.00"), money("90.00"), 4), money("-3.3333"));
    // 1 x 1 / 8 is 0.125, a half at two places, so it rounds to 0.13; a zero total gives zero
    // instead of a division.
    EXPECT_EQ(money("1.00").proportion(money("1"), money("8"), 2), money("0.13"));
    EXPECT_EQ(money("-1.00").proportion(money("1"), money("8"), 2), money("-0.13"));
    EXPECT_EQ(money("5").proportion(money("1"), Money(), 2), Money());
}

TEST(DecimalNumber, ADoubleIsTheShortestDecimalThatReadsBackAsIt)
{
    // fromDouble keeps 0.145 as mantissa 145 at scale 3, the shortest digits that read back as the
    // same double.
    const DecimalNumber price = DecimalNumber::fromDouble(0.145);
    EXPECT_EQ(price.mantissa(), 145);
    EXPECT_EQ(price.scale(), 3);
    EXPECT_EQ(DecimalNumber::fromDouble(8.375).toText(), QStringLiteral("8.375"));
    EXPECT_EQ(DecimalNumber::fromDouble(-3.333).toText(), QStringLiteral("-3.333"));
    EXPECT_EQ(DecimalNumber::fromDouble(20).toText(), QStringLiteral("20"));
    // 1e-13 and NaN both come out as 0, while 1e-12 still reads back exactly in the loop below.
    EXPECT_EQ(DecimalNumber::fromDouble(1e-13).toText(), QStringLiteral("0"));
    EXPECT_EQ(DecimalNumber::fromDouble(std::nan("")).toText(), QStringLiteral("0"));
    for (double value : {0.145, 8.375, -3.333, 1234567.891, 1e-12, 0.1})
        EXPECT_EQ(DecimalNumber::fromDouble(value).toDouble(), value);
}
