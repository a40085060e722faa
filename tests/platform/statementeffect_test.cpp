// Which statements leave results read before them standing: decided by
// what the statement does, not by its first word.

#include "platform/db/statements/statementeffect_p.h"

#include <gtest/gtest.h>

using tiz::db::StatementEffect;

namespace {

// One statement text with the two answers StatementEffect is expected to give for it.
struct Case
{
    // Passed exactly as written, with any leading blanks, tabs, newlines and comments, so the
    // table also tests how the start of a statement is found.
    const char *sql;
    // True even for SELECT ... FOR UPDATE, SHOW and plain EXPLAIN; false for EXPLAIN ANALYZE of a
    // DELETE and for calls to nextval or setval.
    bool readsOnly;
    // In every row where this is true, readsOnly is true as well; SHOW and EXPLAIN read only but
    // are not cursor queries.
    bool cursorQuery;
};

// An empty text or one holding only a comment counts as neither read-only nor a cursor query.
const Case kCases[] = {
    { "SELECT Code FROM Part WHERE PartKey = $1", true, true },
    { "  select\n\tCode from Part", true, true },
    { "(SELECT 1) UNION (SELECT 2)", true, true },
    { "WITH RECURSIVE GroupStep (Code, Step) AS (SELECT MIN(g), 0 FROM t UNION ALL SELECT (SELECT MIN(g) FROM t"
      " WHERE g > GroupStep.Code), Step + 1 FROM GroupStep WHERE Code IS NOT NULL) SELECT Code FROM GroupStep",
      true, true },
    { "VALUES (1), (2)", true, true },
    { "TABLE Part", true, true },
    { "SHOW lock_timeout", true, false },
    { "EXPLAIN SELECT * FROM Part", true, false },
    { "EXPLAIN ANALYZE DELETE FROM Part", false, false },
    { "SELECT LastNum FROM Numbers WHERE Kind = $1 FOR UPDATE", true, true },
    { "SELECT * FROM Part FOR NO KEY UPDATE", true, true },
    // Words inside texts, quoted names and comments say nothing.
    { "SELECT 'DELETE FROM Part', \"insert\" FROM Part -- UPDATE Part\n", true, true },
    { "SELECT /* INSERT INTO x */ 1", true, true },
    { "SELECT $$ UPDATE Part SET x = 1 $$", true, true },
    { "SELECT 'it''s an update; DELETE'", true, true },
    // Statements that change rows, whatever their first word.
    { "WITH moved AS (DELETE FROM Part RETURNING *) SELECT * FROM moved", false, false },
    { "WITH x AS (UPDATE Part SET Price = 1 RETURNING PartKey) SELECT * FROM x", false, false },
    { "WITH x AS (SELECT 1) INSERT INTO Part (Code) SELECT 'a' FROM x", false, false },
    { "SELECT * INTO Copy FROM Part", false, false },
    { "SELECT nextval('part_partkey_seq')", false, false },
    { "SELECT setval('s', 5)", false, false },
    { "INSERT INTO Part (Code) VALUES ('SELECT')", false, false },
    { "UPDATE Part SET Code = 'x'", false, false },
    { "DELETE FROM Part", false, false },
    { "MERGE INTO Part USING x ON true WHEN MATCHED THEN DO NOTHING", false, false },
    { "BEGIN", false, false },
    { "ROLLBACK TO SAVEPOINT tiz_level_1", false, false },
    { "LOCK TABLE Part", false, false },
    { "CREATE TABLE t (a int)", false, false },
    { "", false, false },
    { "-- only a comment", false, false },
};

TEST(StatementEffectTest, ReadOnlyByWhatTheStatementDoes)
{
    for (const Case &c : kCases) {
        // Each row is checked against both functions independently; the streamed text names the
        // failing statement, since one test runs every row.
        EXPECT_EQ(StatementEffect::readsOnly(c.sql), c.readsOnly) << c.sql;
        EXPECT_EQ(StatementEffect::isCursorQuery(c.sql), c.cursorQuery) << c.sql;
    }
}

}  // namespace
