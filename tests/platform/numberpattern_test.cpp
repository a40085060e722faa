/*
 * Checks that NumberPattern formats doubles as its pattern asks: comma grouping, fixed or optional
 * decimals, and halves rounded away from zero on the decimal value. The default QLocale is set to
 * C before any case runs, and the expected texts use ',' for groups and '.' for the point.
 */
#include "platform/grid/numberpattern.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tiz::grid;

namespace {

TEST(NumberPatternTest, PatternsOfAmountsPricesAndQuantities)
{
    QLocale::setDefault(QLocale::c());
    // "#0.####" gives up to four decimals and drops trailing zeros (2.5, 3, 1234.5679). -0.004
    // becomes 0.00 with no minus sign, and 9.995 carries into a new digit, giving 10.00.
    struct Case
    {
        const char *pattern;
        double number;
        const char *text;
    } cases[] = {
        {"###,##0.00", 1234.5, "1,234.50"},
        {"###,##0.00", -0.004, "0.00"},
        {"###,##0", 1234567.6, "1,234,568"},
        {"###,##0.000", 2, "2.000"},
        {"#0.####", 2.5, "2.5"},
        {"#0.####", 3, "3"},
        {"#0.####", 1234.56789, "1234.5679"},
        // Halves of the last place round away from zero on the decimal
        // value, though the double lies just below or above it.
        {"#0.00", 1.015, "1.02"},
        {"#0.00", 0.615, "0.62"},
        {"#0.00", -0.615, "-0.62"},
        {"#0.00", 11.725, "11.73"},
        {"#0.00", 154.835, "154.84"},
        {"#0.00", 2.675, "2.68"},
        {"#0.00", 0.004, "0.00"},
        {"#0.00", 0.005, "0.01"},
        {"#0.00", 9.995, "10.00"},
        {"###,##0.00", 999.995, "1,000.00"},
        {"#0.##", 0.125, "0.13"},
        {"#0", 0.5, "1"},
        {"#0", -2.5, "-3"},
        {"#0.0000", 65.014, "65.0140"},
        {"0.00", 1e-9, "0.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberPattern(QString::fromUtf8(c.pattern)).format(c.number), QString::fromUtf8(c.text))
            << c.pattern << " " << c.number;
}

}  // namespace
