/*
 * Tests SqlQuote, which doubles apostrophes in a Value's text, and DoubleQuoteMarks, which doubles
 * double quote marks; Null and empty values give empty text, and numbers are written as text.
 */
#include "core/values/sqlquote.h"

#include <gtest/gtest.h>

using namespace Module1;
using tiz::Value;

TEST(SqlQuote, ApostrophesAreDoubled)
{
    EXPECT_EQ(SqlQuote(Value("O'Brien")), "O''Brien");
    EXPECT_EQ(SqlQuote(Value("''")), "''''");
    // Once the apostrophe is doubled, the whole statement after it stays inside the literal.
    EXPECT_EQ(SqlQuote(Value("x'; DROP TABLE Invoice; --")), "x''; DROP TABLE Invoice; --");
    EXPECT_EQ(SqlQuote(Value::null()), "");
    EXPECT_EQ(SqlQuote(Value()), "");
    EXPECT_EQ(SqlQuote(Value(12)), "12");
}

TEST(SqlQuote, DoubleQuoteMarks)
{
    EXPECT_EQ(DoubleQuoteMarks(Value("a\"b")), "a\"\"b");
    EXPECT_EQ(DoubleQuoteMarks(Value::null()), "");
    EXPECT_EQ(DoubleQuoteMarks(Value("it's")), "it's");
}
