/*
 * Checks FindCriteria::parse on criteria text of the form column, operator, value, and how the
 * result matches single values. One table covers numbers, quoted text, LIKE patterns, Null,
 * bracketed names and #...# dates. Malformed text must give no criteria and a problem message.
 */
#include "platform/db/finding/findcriteria.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

struct CriteriaCase
{
    const char *criteria;
    Value value;
    bool matches;
};

TEST(FindCriteriaTest, CriteriaForms)
{
    // Text compares without case, and '' stands for one quote. LIKE takes * or % as its wildcard.
    // A Null value fails ordinary comparisons but matches = Null. In #m/d/yy# dates, 00, 24 and 29
    // fall in the 2000s and 30 in the 1900s.
    const CriteriaCase cases[] = {
        {"CustomerKey=5", Value(5), true},
        {"CustomerKey = 5", Value(6), false},
        {"CustomerKey=5", Value("5"), true},
        {"Name = 'o''neil'", Value("O'Neil"), true},
        {"Name LIKE 'ab*'", Value("ABC"), true},
        {"Name like '%bc'", Value("abc"), true},
        {"Name LIKE 'ab*'", Value("xab"), false},
        {"Price >= 10.5", Value(10.5), true},
        {"Price < 10.5", Value(10.5), false},
        {"Price <> 1", Value::null(), false},
        {"Name = Null", Value::null(), true},
        {"Name <> Null", Value("x"), true},
        {"[Invoice Date] = #2024-03-05#", Value(QDate(2024, 3, 5)), true},
        {"Made > #3/4/2024#", Value(QDate(2024, 3, 5)), true},
        {"Made = #3/3/24#", Value(QDate(2024, 3, 3)), true},  // two-digit years: the century window
        {"Made = #03/03/29#", Value(QDate(2029, 3, 3)), true},
        {"Made = #3/3/30#", Value(QDate(1930, 3, 3)), true},
        {"Made = #2/29/00#", Value(QDate(2000, 2, 29)), true},
        {"Made = #3/4/2024 10:30:00#", Value(QDateTime(QDate(2024, 3, 4), QTime(10, 30))), true},
        {"ProductCode = 'A'", Value::null(), false},
    };
    for (const CriteriaCase &c : cases) {
        const auto criteria = FindCriteria::parse(QString::fromUtf8(c.criteria));
        ASSERT_TRUE(criteria.has_value()) << c.criteria;
        EXPECT_EQ(criteria->matches(c.value), c.matches) << c.criteria << " / " << c.value.toText().toStdString();
    }
}

TEST(FindCriteriaTest, RefusesMalformedCriteria)
{
    for (const char *text : {"", "Name", "Name = ", "Name = 'open", "= 5", "Name ~ 5", "Price = abc"}) {
        QString problem;
        // Each text gives no criteria and fills problem with a reason.
        EXPECT_FALSE(FindCriteria::parse(QString::fromUtf8(text), &problem).has_value()) << text;
        EXPECT_FALSE(problem.isEmpty()) << text;
    }
}

TEST(FindCriteriaTest, ColumnName)
{
    // The brackets around a name with a space are removed from the column.
    EXPECT_EQ(FindCriteria::parse(QStringLiteral("[Invoice Date] = 1"))->column(), QStringLiteral("Invoice Date"));
    EXPECT_EQ(FindCriteria::parse(QStringLiteral("CustomerKey=1"))->column(), QStringLiteral("CustomerKey"));
}

}  // namespace
