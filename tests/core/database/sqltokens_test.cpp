// The reading by which a statement from outside is compared with the
// program's own: texts that mean the same compare alike, and where the
// engines would read a text otherwise than the layout suggests, the tokens
// differ.
#include "core/database/backupcheck/sqltokens.h"

#include <gtest/gtest.h>

using Module1::SqlTokens;
using tiz::db::Engine;

namespace {

struct Pair
{
    const char *name;
    Engine engine;
    const char *first;
    const char *second;
    bool alike;
};

const Pair kPairs[] = {
    { "layout and case", Engine::Sqlite, "CREATE TABLE Customer (\n  CustomerKey INTEGER -- the key\n)",
      "create table customer(customerkey integer)", true },
    // SQLite may read a quoted name as a string where no column has it.
    { "a quoted name on a file", Engine::Sqlite, "CREATE TABLE \"Customer\" (a)", "CREATE TABLE customer (a)", false },
    { "the case of a quoted name on a file", Engine::Sqlite, "CREATE TABLE \"Customer\" (a)",
      "CREATE TABLE \"customer\" (a)", true },
    // The server keeps the case of a quoted name.
    { "a quoted name on the server", Engine::Postgres, "CREATE TABLE \"Customer\" (a)", "CREATE TABLE customer (a)",
      false },
    { "a string is no name", Engine::Sqlite, "DEFAULT 'a'", "DEFAULT \"a\"", false },
    { "one operator or two", Engine::Postgres, "CHECK (a <> 0)", "CHECK (a < > 0)", false },
    { "an unclosed string", Engine::Sqlite, "DEFAULT 'a'", "DEFAULT 'a", false },
    { "a doubled quote", Engine::Sqlite, "DEFAULT 'it''s'", "DEFAULT 'its'", false },
    // A text is stored as written: a default of another case is another value.
    { "the case of a string on a file", Engine::Sqlite, "Terms VARCHAR(20) DEFAULT 'Net 30'",
      "Terms VARCHAR(20) DEFAULT 'NET 30'", false },
    // SQLite ends a comment at its first "*/", so the rest is a statement.
    { "a nested comment on a file", Engine::Sqlite, "SELECT 1 /* a /* b */ DROP TABLE x */", "SELECT 1", false },
    { "a nested comment on the server", Engine::Postgres, "SELECT 1 /* a /* b */ DROP TABLE x */", "SELECT 1",
      true },
    { "a prefixed string", Engine::Postgres, "SET a = E'on'", "SET a = 'on'", false },
};

TEST(SqlTokens, TextsThatMeanTheSameCompareAlikeAndOthersDoNot)
{
    for (const Pair &pair : kPairs) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(SqlTokens::of(QString::fromUtf8(pair.first), pair.engine)
                      == SqlTokens::of(QString::fromUtf8(pair.second), pair.engine),
                  pair.alike);
    }
}

TEST(SqlTokens, StatementsAreCutAtSemicolonsOutsideStringsAndBodies)
{
    const QString script = QStringLiteral(
        "CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $body$ SELECT 1; SELECT 2 $body$;\n"
        "SET a = ';';\n-- a comment; not a statement\nSELECT \"x;y\" ;;");
    const QList<SqlTokens::Statement> statements = SqlTokens::statements(script, Engine::Postgres);
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0].last().text, QStringLiteral("$body$ SELECT 1; SELECT 2 $body$"));
    EXPECT_EQ(statements[1].last().text, QStringLiteral(";"));
    EXPECT_EQ(statements[2].last().text, QStringLiteral("x;y"));
}

} // namespace
