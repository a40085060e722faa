/*
 * Checks the exact SQL text each Dialect builds for its two kinds of database, and how
 * PlaceholderRewriter numbers question-mark parameters. Every expectation is a whole string, so
 * any change in the spacing or parentheses of the generated SQL fails here.
 */
#include "platform/db/dialect.h"
#include "platform/db/statements/placeholderrewriter_p.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// Type numbers 0 and 1 both give the dialect named file, and 2 gives the one named server, as
// ChosenByDatabaseKind asserts.
const Dialect &file() { return Dialect::forDbType(0); }
const Dialect &server() { return Dialect::forDbType(2); }

TEST(DialectTest, ChosenByDatabaseKind)
{
    EXPECT_EQ(Dialect::forDbType(0).name(), QStringLiteral("file"));
    EXPECT_EQ(Dialect::forDbType(1).name(), QStringLiteral("file"));
    EXPECT_EQ(Dialect::forDbType(2).name(), QStringLiteral("server"));
}

TEST(DialectTest, NullDefaultsConditionsAndConcatenation)
{
    EXPECT_EQ(file().nullDefault(QStringLiteral("Paid"), QStringLiteral("0")), QStringLiteral("IFNULL(Paid, 0)"));
    EXPECT_EQ(server().nullDefault(QStringLiteral("Paid"), QStringLiteral("0")), QStringLiteral("COALESCE(Paid, 0)"));
    EXPECT_EQ(file().conditional(QStringLiteral("a > 0"), QStringLiteral("1"), QStringLiteral("2")),
              QStringLiteral("(CASE WHEN a > 0 THEN 1 ELSE 2 END)"));
    // The file dialect wraps each part in IFNULL(..., '') so one Null part does not make the whole
    // joined text Null; the server form hands the parts to CONCAT unchanged.
    EXPECT_EQ(file().concat({QStringLiteral("First"), QStringLiteral("' '"), QStringLiteral("Last")}),
              QStringLiteral("(IFNULL(First, '') || IFNULL(' ', '') || IFNULL(Last, ''))"));
    EXPECT_EQ(server().concat({QStringLiteral("First"), QStringLiteral("Last")}), QStringLiteral("CONCAT(First, Last)"));
    // The query's trailing space is not doubled: exactly one space comes before LIMIT.
    EXPECT_EQ(file().limit(QStringLiteral("SELECT * FROM t "), 1), QStringLiteral("SELECT * FROM t LIMIT 1"));
    // The %1 inside the LIKE pattern must come back untouched, so building the LIMIT text has to
    // leave the query's own percent signs alone.
    EXPECT_EQ(server().limit(QStringLiteral("SELECT * FROM t WHERE c LIKE '%1%'"), 5),
              QStringLiteral("SELECT * FROM t WHERE c LIKE '%1%' LIMIT 5"));
}

TEST(DialectTest, DatesBooleansAndCase)
{
    EXPECT_EQ(file().dateLiteral(QDate(2024, 3, 5)), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(server().dateLiteral(QDate(2024, 3, 5)), QStringLiteral("DATE '2024-03-05'"));
    EXPECT_EQ(server().literal(Value(QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2)))),
              QStringLiteral("TIMESTAMP '2024-03-05 08:01:02'"));
    EXPECT_EQ(file().isTrue(QStringLiteral("Active")), QStringLiteral("(Active <> 0)"));
    EXPECT_EQ(file().literal(Value(true)), QStringLiteral("1"));
    EXPECT_EQ(server().equalsIgnoringCase(QStringLiteral("a"), QStringLiteral("?")),
              QStringLiteral("(lower(CAST(a AS text)) = lower(CAST(? AS text)))"));
    EXPECT_EQ(file().equalsIgnoringCase(QStringLiteral("a"), QStringLiteral("?")), QStringLiteral("(a = ? COLLATE NOCASE)"));
}

TEST(DialectTest, QuotingOfTextAndNames)
{
    // Each single quote is doubled: the one in O'Brien becomes two, the two before s become four,
    // and the whole text is then wrapped in quotes.
    EXPECT_EQ(file().quoteText(QStringLiteral("O'Brien''s")), QStringLiteral("'O''Brien''''s'"));
    EXPECT_EQ(server().literal(Value::null()), QStringLiteral("NULL"));
    // A double literal keeps six significant digits here, so 12.345678 comes out as 12.3457.
    EXPECT_EQ(server().literal(Value(12.345678)), QStringLiteral("12.3457"));
    EXPECT_EQ(server().quoteIdentifier(QStringLiteral("in\"ventory")), QStringLiteral("\"in\"\"ventory\""));
    EXPECT_TRUE(Dialect::isPlainIdentifier(QStringLiteral("inventory_2")));
    // Spaces and the semicolon make this no plain identifier, and the empty name below is refused
    // too.
    EXPECT_FALSE(Dialect::isPlainIdentifier(QStringLiteral("x; DROP DATABASE y")));
    EXPECT_FALSE(Dialect::isPlainIdentifier(QString()));
}

TEST(PlaceholderRewriterTest, NumbersMarksOutsideLiteralsAndComments)
{
    int count = 0;
    EXPECT_EQ(PlaceholderRewriter::toNumbered(
                  QStringLiteral("SELECT '?', \"a?\" FROM t WHERE a = ? -- ?\n AND b = ? /* ? */ AND c = 'it''s ?'"), &count),
              QStringLiteral("SELECT '?', \"a?\" FROM t WHERE a = $1 -- ?\n AND b = $2 /* ? */ AND c = 'it''s ?'"));
    EXPECT_EQ(count, 2);
}

}  // namespace
