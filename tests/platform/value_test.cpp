/*
 * Checks tiz::Value: empty, null, empty text and zero stay distinct, what text each kind of value
 * becomes, how numbers convert and compare, and which texts read as dates.
 */
#include "platform/db/value.h"

#include <gtest/gtest.h>

using tiz::Value;

// A default-constructed Value is the empty state, which is not the same as Value::null(). An empty
// QString still counts as text.
TEST(Value, EmptyNullEmptyTextAndZeroAreDistinct)
{
    const Value empty;
    const Value null = Value::null();
    const Value blank(QString{});
    const Value zero(0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(blank.isText());
    EXPECT_NE(empty, null);
    EXPECT_NE(null, blank);
    EXPECT_NE(blank, zero);
    EXPECT_NE(empty, zero);
}

TEST(Value, TextForms)
{
    EXPECT_EQ(Value(12.5).toText(), "12.5");
    EXPECT_EQ(Value(0.1).toText(), "0.1");
    EXPECT_EQ(Value(42).toText(), "42");
    // Booleans become capitalised words, not 1 or 0.
    EXPECT_EQ(Value(true).toText(), "True");
    EXPECT_EQ(Value(QDate(2026, 3, 4)).toText(), "2026-03-04");
    EXPECT_EQ(Value(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))).toText(), "2026-03-04 05:06:07");
    EXPECT_EQ(Value::null().toText(), "");
}

TEST(Value, Numbers)
{
    bool ok = false;
    EXPECT_DOUBLE_EQ(Value(" 12.5 ").toDouble(&ok), 12.5);
    EXPECT_TRUE(ok);
    Value("abc").toDouble(&ok);
    EXPECT_FALSE(ok);
    // A whole integer equals the same number held as a double. toInteger rounds, so 2.6 gives 3,
    // not 2.
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_EQ(Value(2.6).toInteger(), 3);
}

TEST(Value, DatesFromText)
{
    EXPECT_EQ(Value("2026-03-04").toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(Value("2026-03-04 05:06:07").toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_FALSE(Value("soon").toDateTime().isValid());
}
