// What a rowset writes for a new or changed row: Null and Empty, defaults,
// generated keys and values of the wrong kind, alike on both engines.

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// The Part table has two columns with table defaults: Note defaults to 'none', and Units is NOT
// NULL with a default of 0. One row, P-1 with price 2.5, is present before each test.
class RecordsetWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Part (PartKey %1, Code varchar(20), Price double precision, "
                           "Note varchar(20) DEFAULT 'none', Units integer NOT NULL DEFAULT 0)")
                .arg(connection().dialect().autoKeyType())));
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (Code, Price) VALUES ('P-1', 2.5)")));
    }

    // Defaults to Optimistic, so each update() writes immediately and the result can be read back
    // with stored().
    bool openParts(Recordset &parts, LockType lock = LockType::Optimistic)
    {
        if (!parts.open(connection(), QStringLiteral("SELECT * FROM Part ORDER BY PartKey"), {}, lock))
            return false;
        parts.setUpdateTarget(QStringLiteral("Part"), QStringLiteral("PartKey"));
        return true;
    }
    // The stored value of a column of the row with this code.
    Value stored(const char *column, const char *code)
    {
        // A column name cannot be a bound parameter, so it is placed into the SQL text, while the
        // code is bound.
        return connection().scalar(QStringLiteral("SELECT %1 FROM Part WHERE Code = ?").arg(QLatin1String(column)),
                                   {Value(code)});
    }
    // Only the first entry is used. QList::value(0) gives an empty description on an empty list,
    // so streaming it after a failure never throws.
    QString firstError() { return connection().errors().value(0).description; }
    Connection &connection() { return database.connection(); }
    test::TestDatabase database;
};

// Only columns given a value are inserted. Note and Units therefore take the table's defaults
// instead of an explicit Null, and Price stays Null.
TEST_F(RecordsetWritesTest, NewRowStartsNullAndInsertsOnlyTheColumnsGivenAValue)
{
    Recordset parts;
    ASSERT_TRUE(openParts(parts));
    ASSERT_TRUE(parts.addNew());
    for (int column = 0; column < parts.fieldCount(); ++column)
        EXPECT_TRUE(parts.value(column).isNull()) << parts.column(column).name.toStdString();
    ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value("P-2")));
    ASSERT_TRUE(parts.update()) << firstError().toStdString();
    EXPECT_EQ(stored("Note", "P-2").toText(), QStringLiteral("none"));  // the table's default
    EXPECT_EQ(stored("Units", "P-2").toInteger(), 0);
    EXPECT_TRUE(stored("Price", "P-2").isNull());
    // The rowset reads the defaulted row back after the insert, so the default value appears in
    // memory too.
    EXPECT_EQ(parts.value(QStringLiteral("Note")).toText(), QStringLiteral("none"));
}

// Empty is written as Null, whether the row is new or changed; a column
// given Null explicitly is Null even where the table has a default.
TEST_F(RecordsetWritesTest, EmptyAndNullAreWrittenAlikeOnInsertAndUpdate)
{
    // The first value is Empty and the second is Null. Both must give a stored Null in a changed
    // row and in a new one.
    for (const Value &given : {Value(), Value::null()}) {
        SCOPED_TRACE(given.isEmpty() ? "Empty" : "Null");
        ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Part WHERE Code <> 'P-1'")));
        // P-1's Note is set to a non-null value first, so writing Null to it shows up as a real
        // change.
        ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Note = 'kept' WHERE Code = 'P-1'")));
        Recordset parts;
        ASSERT_TRUE(openParts(parts));
        ASSERT_TRUE(parts.setValue(QStringLiteral("Note"), given));
        // The conversion to Null happens already in setValue, before anything is sent.
        EXPECT_TRUE(parts.value(QStringLiteral("Note")).isNull());
        ASSERT_TRUE(parts.update()) << firstError().toStdString();
        EXPECT_TRUE(stored("Note", "P-1").isNull());

        ASSERT_TRUE(parts.addNew());
        ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value("P-3")));
        ASSERT_TRUE(parts.setValue(QStringLiteral("Note"), given));
        ASSERT_TRUE(parts.update()) << firstError().toStdString();
        EXPECT_TRUE(stored("Note", "P-3").isNull());
        EXPECT_TRUE(parts.value(QStringLiteral("Note")).isNull());
    }
}

// New rows are given a key of 0, which the insert must leave out so that the engine generates
// keys. These keys rise in insert order and come after the existing P-1.
TEST_F(RecordsetWritesTest, GeneratedKeysAreNeverWrittenAndPassKeysGivenByHand)
{
    Recordset parts;
    ASSERT_TRUE(openParts(parts, LockType::BatchOptimistic));
    for (const char *code : {"N-1", "N-2"}) {
        ASSERT_TRUE(parts.addNew());
        ASSERT_TRUE(parts.setValue(QStringLiteral("PartKey"), Value(0)));
        ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value(code)));
    }
    ASSERT_TRUE(parts.updateBatch()) << firstError().toStdString();
    const std::int64_t first = stored("PartKey", "N-1").toInteger();
    const std::int64_t second = stored("PartKey", "N-2").toInteger();
    EXPECT_GT(first, 1);
    EXPECT_GT(second, first);
    parts.moveLast();
    // After updateBatch, the rowset holds the generated key of the last new row.
    EXPECT_EQ(parts.value(QStringLiteral("PartKey")).toInteger(), second);

    // Rows written with keys of their own, past where the engine would go next.
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (PartKey, Code) VALUES (?, 'H-1')"),
                                     {Value(static_cast<long long>(second + 1))}));
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (PartKey, Code) VALUES (?, 'H-2')"),
                                     {Value(static_cast<long long>(second + 2))}));
    ASSERT_TRUE(parts.addNew());
    ASSERT_TRUE(parts.setValue(QStringLiteral("Code"), Value("N-3")));
    ASSERT_TRUE(parts.updateBatch()) << firstError().toStdString();
    const std::int64_t third = stored("PartKey", "N-3").toInteger();
    // N-3 must get a key past both hand-given ones, so its insert does not collide with them.
    EXPECT_GT(third, second + 2);
    // The engine's own next key has moved past it too.
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Part (Code) VALUES ('S-1')")))
        << firstError().toStdString();
    EXPECT_GT(stored("PartKey", "S-1").toInteger(), third);
}

// Each case opens a fresh rowset on P-1. Refused text leaves the old value in place, so update()
// still succeeds and writes 2.5 or 0. Text with surrounding spaces, such as " 12.25 ", is accepted
// as 12.25, while empty text is refused rather than treated as Null.
TEST_F(RecordsetWritesTest, TextInANumberColumnIsItsNumberOrRefused)
{
    struct Case
    {
        const char *column;
        const char *text;
        bool accepted;
        Value written;  // as read back
    };
    const Case cases[] = {
        {"Price", "abc", false, Value(2.5)},
        {"Price", "", false, Value(2.5)},
        {"Price", " 12.25 ", true, Value(12.25)},
        {"Units", "7", true, Value(7)},
        {"Units", "x7", false, Value(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- '" + c.text + "'");
        Recordset parts;
        ASSERT_TRUE(openParts(parts));
        const bool accepted = parts.setValue(QLatin1String(c.column), Value(c.text));
        EXPECT_EQ(accepted, c.accepted);
        if (!accepted) {
            // The refusal message must name the problem and, ignoring case, the column.
            EXPECT_TRUE(firstError().contains(QStringLiteral("not a number"))) << firstError().toStdString();
            EXPECT_TRUE(firstError().contains(QLatin1String(c.column), Qt::CaseInsensitive));
        }
        ASSERT_TRUE(parts.update()) << firstError().toStdString();
        const Value back = stored(c.column, "P-1");
        // Comparing as doubles lets the integer 7 and the double 12.25 be checked the same way.
        EXPECT_TRUE(back.isNumber()) << kindName(back.kind()).toStdString();
        EXPECT_EQ(back.toDouble(), c.written.toDouble());
        // Both columns are put back for the next case, which opens its own rowset on the same row.
        ASSERT_TRUE(connection().execute(QStringLiteral("UPDATE Part SET Price = 2.5, Units = 0")));
    }
}

}  // namespace
