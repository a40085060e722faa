/*
 * Round-trip tests for PackedRow and RecordsetRow. A vector of Values is packed, then read back
 * both cell by cell and whole through unpack(). Each result is checked against the original by
 * expectIdentical, which looks past operator== at kind, null-ness, time spec and the sign of zero.
 * Further tests cover NaN, and check that a row of short values packs smaller than its Value
 * array. They also check that a date with a UTC offset makes pack() return an empty row while
 * RecordsetRow::read still keeps the values, and that references from values() stay valid and
 * writable.
 */
#include "platform/db/rows/packedrow_p.h"
#include "platform/db/rows/recordsetrow_p.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tiz;
using namespace tiz::db;

namespace {

// One round-trip case: a label printed by failed expectations, and the value to pack.
struct PackedCase
{
    const char *name;
    Value value;
};

// Same kind, same content, and the same null-ness of texts and bytes.
void expectIdentical(const Value &read, const Value &written, const char *name)
{
    // ASSERT here returns from this helper only, so a kind mismatch skips the finer checks for
    // this value while the caller's loop goes on.
    ASSERT_EQ(read.kind(), written.kind()) << name;
    EXPECT_TRUE(read == written) << name << ": " << read.toText().toStdString();
    EXPECT_EQ(read.toText(), written.toText()) << name;
    // operator== and toText() cannot tell a null QString from an empty one, so null-ness is
    // compared separately; bytes likewise.
    if (written.isText()) {
        EXPECT_EQ(read.toText().isNull(), written.toText().isNull()) << name;
    }
    if (written.isBytes()) {
        EXPECT_EQ(read.toBytes().isNull(), written.toBytes().isNull()) << name;
    }
    if (written.isDateTime()) {
        EXPECT_EQ(read.toDateTime().timeSpec(), written.toDateTime().timeSpec()) << name;
        EXPECT_EQ(read.toDateTime().isValid(), written.toDateTime().isValid()) << name;
    }
    // -0.0 compares equal to 0.0, so only signbit shows whether the sign survived.
    if (written.kind() == Value::Kind::Double) {
        EXPECT_EQ(std::signbit(read.toDouble()), std::signbit(written.toDouble())) << name;
    }
}

std::vector<PackedCase> packedCases()
{
    // With no time spec given this is local time, set apart from the UTC case below.
    const QDateTime lateEvening(QDate(2024, 3, 31), QTime(23, 59, 58, 123));
    return {
        { "empty", Value() },
        { "null", Value::null() },
        { "null text", Value(QString()) },
        { "empty text", Value(QString::fromLatin1("", 0)) },
        { "latin-1 text", Value(QStringLiteral("Caf\u00e9 Nr. 7")) },
        { "wide text", Value(QStringLiteral("\u20ac 12 \u65e5\u672c \U0001F600")) },
        { "long text", Value(QString(70000, QLatin1Char('x'))) },
        { "zero", Value(0) },
        { "negative integer", Value(-123456789012LL) },
        { "largest integer", Value(std::numeric_limits<long long>::max()) },
        { "smallest integer", Value(std::numeric_limits<long long>::min()) },
        { "whole double", Value(42.0) },
        { "negative whole double", Value(-7.0) },
        { "negative zero", Value(-0.0) },
        { "fraction", Value(0.1) },
        { "huge double", Value(1e300) },
        { "double past exact integers", Value(9007199254740994.0) },
        { "infinity", Value(std::numeric_limits<double>::infinity()) },
        { "true", Value(true) },
        { "false", Value(false) },
        { "day", Value(QDate(2023, 12, 31)) },
        { "local time", Value(lateEvening) },
        { "universal time", Value(QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5), Qt::UTC)) },
        { "before the epoch", Value(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) },
        { "invalid date", Value(QDateTime()) },
        { "null bytes", Value(QByteArray()) },
        { "empty bytes", Value(QByteArray("", 0)) },
        { "bytes", Value(QByteArray("\x00\x01\xff\x80 image", 11)) },
    };
}

TEST(PackedRowTest, EveryKindReadsBackAsWritten)
{
    const std::vector<PackedCase> cases = packedCases();
    std::vector<Value> values;
    for (const PackedCase &one : cases)
        values.push_back(one.value);
    const PackedRow packed = PackedRow::pack(values);
    ASSERT_FALSE(packed.isEmpty());
    ASSERT_EQ(packed.cellCount(), cases.size());
    const std::vector<Value> unpacked = packed.unpack();
    ASSERT_EQ(unpacked.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        expectIdentical(packed.cell(i), cases[i].value, cases[i].name);
        expectIdentical(unpacked[i], cases[i].value, cases[i].name);
    }
    // A cell index one past the last gives an empty Value instead of failing.
    EXPECT_TRUE(packed.cell(cases.size()).isEmpty());
}

TEST(PackedRowTest, NotANumberStaysNotANumber)
{
    // NaN is kept out of packedCases because NaN never equals itself, so expectIdentical's ==
    // check would fail even on a perfect round trip.
    const PackedRow packed = PackedRow::pack({ Value(std::nan("")) });
    ASSERT_FALSE(packed.isEmpty());
    EXPECT_TRUE(std::isnan(packed.cell(0).toDouble()));
    EXPECT_EQ(packed.cell(0).kind(), Value::Kind::Double);
}

TEST(PackedRowTest, ARowOfShortValuesTakesLessThanItsValues)
{
    std::vector<Value> values;
    for (int i = 0; i < 29; ++i)
        values.push_back(i % 3 == 0 ? Value(QStringLiteral("Item %1").arg(i)) : i % 3 == 1 ? Value(i * 1.0) : Value::null());
    const PackedRow packed = PackedRow::pack(values);
    ASSERT_FALSE(packed.isEmpty());
    // For these 29 values the packed bytes must stay under half of 29 × sizeof(Value).
    EXPECT_LT(packed.byteSize(), values.size() * sizeof(Value) / 2);
}

TEST(PackedRowTest, ADateWithAnOffsetLeavesTheRowAsItIs)
{
    std::vector<Value> values { Value(QStringLiteral("kept")),
        Value(QDateTime(QDate(2020, 5, 6), QTime(7, 8), Qt::OffsetFromUTC, 3600)) };
    // pack() gives an empty row for a date with an offset from UTC; RecordsetRow::read must then
    // still return both values unchanged, offset included.
    EXPECT_TRUE(PackedRow::pack(values).isEmpty());
    RecordsetRow row = RecordsetRow::read(values);
    ASSERT_EQ(row.size(), 2u);
    expectIdentical(row.value(1), Value(QDateTime(QDate(2020, 5, 6), QTime(7, 8), Qt::OffsetFromUTC, 3600)), "offset");
    EXPECT_EQ(row.values()[0].toText(), QStringLiteral("kept"));
}

TEST(PackedRowTest, ARowReadPackedGivesItsValuesByCopyAndByReference)
{
    std::vector<Value> values { Value(7), Value(QStringLiteral("seven")), Value::null() };
    RecordsetRow row = RecordsetRow::read(values);
    ASSERT_EQ(row.size(), 3u);
    expectIdentical(row.value(1), Value(QStringLiteral("seven")), "copy");
    // held is a reference obtained from values(); the checks below require it to stay valid and
    // unchanged after another cell is read.
    const Value &held = row.values()[1];
    expectIdentical(held, Value(QStringLiteral("seven")), "reference");
    // A reference stays good while other cells are read.
    expectIdentical(row.value(0), Value(7), "another cell");
    expectIdentical(held, Value(QStringLiteral("seven")), "reference after reads");
    // A value written through values() must be what value() returns afterwards.
    row.values()[2] = Value(1.5);
    expectIdentical(row.value(2), Value(1.5), "changed");
}

} // namespace
