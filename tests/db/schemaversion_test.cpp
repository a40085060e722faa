/*
 * Checks that SchemaVersion turns stored version text into one comparable number, and writes a
 * version back as dotted text.
 */
#include "db/schemaversion.h"

#include <gtest/gtest.h>

using tiz::schema::SchemaVersion;

TEST(SchemaVersion, ReadsTheStoredText)
{
    // The expected numbers follow major·100000 + minor·1000 + revision. For example, 12.34.56
    // gives 1200000 + 34000 + 56 = 1234056, while a lone part or empty text gives 0.
    const struct
    {
        const char *text;
        long long number;
    } cases[] = {
        { "1.1.0", 101000 },
        { "1.0.1", 100001 },
        { "1.0.2", 100002 },
        { " 1.0.2 ", 100002 },
        { "1.5", 105000 }, // two parts: the revision is 0
        { "2", 0 },
        { "", 0 },
        { "x.y.z", 0 },
        { "1.a.3", 100003 },
        { "12.34.56", 1234056 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SchemaVersion::parse(QString::fromLatin1(c.text)).number(), c.number) << c.text;
}

TEST(SchemaVersion, WritesMajorMinorRevision)
{
    EXPECT_EQ(SchemaVersion::current().toText(), QStringLiteral("1.1.10"));
    EXPECT_EQ(SchemaVersion(2, 10, 3).toText(), QStringLiteral("2.10.3"));
}
