#include "platform/grid/numberpattern.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace tiz::grid;

namespace {

TEST(NumberPatternTest, PatternsOfAmountsPricesAndQuantities)
{
    QLocale::setDefault(QLocale::c());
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
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberPattern(QString::fromUtf8(c.pattern)).format(c.number), QString::fromUtf8(c.text))
            << c.pattern << " " << c.number;
}

}  // namespace
