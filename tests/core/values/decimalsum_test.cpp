#include "core/values/decimals/decimalsum.h"

#include "platform/db/value.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

using tiz::Value;
using tiz::core::DecimalNumber;
using tiz::core::DecimalSum;

namespace {

DecimalSum sumOf(double value, int times)
{
    DecimalSum sum;
    for (int i = 0; i < times; ++i)
        sum.add(Value(value));
    return sum;
}

}  // namespace

// Sums whose doubles, added one by one, fall just short of the half the
// decimals lie on.
TEST(DecimalSum, StoredNumbersAddAsTheirDecimalsAndRoundOnceHalfAwayFromZero)
{
    const struct
    {
        double stored;
        int times;
        int places;
        const char *exact;
        double shown;
    } cases[] = {
        {1.0025, 6, 2, "6.015", 6.02},       {-1.0025, 6, 2, "-6.015", -6.02},
        {0.1275, 6, 2, "0.765", 0.77},       {0.0225, 6, 2, "0.135", 0.14},
        {0.00015, 9, 4, "0.00135", 0.0014},  {0.00045, 7, 4, "0.00315", 0.0032},
        {0.1, 1000, 0, "100", 100},          {0.7, 3, 1, "2.1", 2.1},
        {0.123456789012, 2, 12, "0.246913578024", 0.246913578024},
    };
    for (const auto &c : cases) {
        const DecimalSum sum = sumOf(c.stored, c.times);
        EXPECT_EQ(sum.toText(), QString::fromLatin1(c.exact)) << c.stored << " x " << c.times;
        EXPECT_EQ(sum.rounded(c.places), c.shown) << c.stored << " x " << c.times;
    }
}

TEST(DecimalSum, IntegersTextAndNullsAndLargeSums)
{
    DecimalSum sum;
    sum.add(Value(9007199254740993LL));  // past a double's whole numbers
    sum.add(Value::null());
    sum.add(Value(QStringLiteral("12")));
    sum.add(Value());
    EXPECT_EQ(sum.toText(), "9007199254740993");
    sum.add(Value(0.5));
    EXPECT_EQ(sum.toText(), "9007199254740993.5");
    sum.clear();
    EXPECT_TRUE(sum.isZero());
    EXPECT_EQ(sum.toText(), "0");
    // Beyond a 64-bit count of its places, still exact.
    for (int i = 0; i < 100; ++i)
        sum.add(DecimalNumber(999999999999999999, 2));
    EXPECT_EQ(sum.toText(), "999999999999999999");
}

// Whatever way a double is read, it adds as the decimal DecimalNumber reads
// it as: amounts of four places, longer quantities, the largest values.
TEST(DecimalSum, EveryDoubleAddsAsTheDecimalItStandsFor)
{
    std::vector<double> numbers = {0.1, 0.7, 1.005, 2.675, -0.0001, 99999999.9999, 100000000.0001,
                                   123456789012.5, 0.00005, 1e-13, -3.3333333333333335, 9.99999999999e14};
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    for (int i = 0; i < 20000; ++i) {
        const double units = double(std::int64_t(next() % 2000000000000ULL) - 1000000000000LL);
        numbers.push_back(units / 10000);                 // four places
        numbers.push_back(units / 10000000);              // seven
        numbers.push_back(double(next()) / double(1ULL << 40) - 4000);  // any double
    }
    for (double number : numbers) {
        DecimalSum sum;
        sum.add(Value(number));
        const DecimalNumber decimal = DecimalNumber::fromDouble(number);
        DecimalSum expected;
        expected.add(decimal);
        ASSERT_EQ(sum.toText(), expected.toText()) << QString::number(number, 'g', 17).toStdString();
    }
}
