#include "exchange/qbimport/records/importnumbers.h"

#include <QLocale>
#include <gtest/gtest.h>

// qbXML numbers keep their form under any user locale: a German user must
// not read "1234.50" as 123450.
TEST(ImportNumbers, FixedFormUnderEveryLocale)
{
    const struct
    {
        const char *text;
        double number;
        std::int32_t whole;
    } cases[] = {
        {"1234.50", 1234.5, 1234}, {"-0.5", -0.5, 0}, {"2.5", 2.5, 2}, {"3.5", 3.5, 4},
        {" 7 ", 7, 7}, {"", 0, 0}, {"abc", 0, 0}, {"1e400", 0, 0},
        {"3000000000", 3e9, 0},
    };
    for (const char *locale : {"C", "en_US", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.text);
            EXPECT_DOUBLE_EQ(qb::importDouble(QString::fromLatin1(c.text)), c.number);
            EXPECT_EQ(qb::importLong(QString::fromLatin1(c.text)), c.whole);
        }
    }
    QLocale::setDefault(QLocale::c());
}
