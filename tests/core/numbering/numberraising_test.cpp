#include "core/numbering/numbering.h"
#include "core/numbering/numberraising.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tiz::numbering;

namespace {

IsUsed usedAmong(const QSet<QString> &used)
{
    return [used](const QString &number) { return used.contains(number); };
}

struct SuccessorCase
{
    tiz::Value stored;
    QString expected;
};

}  // namespace

TEST(NextNumber, SuccessorOfStoredNumbers)
{
    const SuccessorCase cases[] = {
        {tiz::Value::null(), "0000001"},
        {tiz::Value(), "0000001"},
        {"", "0000001"},
        {"   ", "0000001"},
        {"0000041", "0000042"},
        {"0000009", "0000010"},
        {"9999999", "10000000"},
        // A counter keeps the width of its own series.
        {41, "42"},
        {"1003", "1004"},
        {"0041", "0042"},
        {"999", "1000"},
        {"12.5", "0000014"},
        {"INV-009", "INV-010"},
        {"INV-099", "INV-100"},
        {"A99", "A100"},
        {"INV-A", "INV-B"},
        {"ab}", "ab~"},
        {"ab~", "ab0"},
        {"ab-", "ab0"},
        {"tr000012", "tr000013"},
        // Too long to count on as a number: the digits carry as text.
        {"99999999999999999999", "100000000000000000000"},
        {"1e300", "1e301"},
        // A character of two UTF-16 units is replaced whole, never split.
        {QStringLiteral("INV-\U0001F600"), "INV-0"},
        {QStringLiteral("\U0001F6009"), QStringLiteral("\U0001F60010")},
    };
    for (const SuccessorCase &c : cases)
        EXPECT_EQ(Module1::NextNumber(c.stored), c.expected) << c.stored.toText().toStdString();
}

TEST(NumberRaising, NumbersTooLongToCountOnCarryAsText)
{
    const QString huge = "99999999999999999999";
    EXPECT_EQ(raisePadded(huge, usedAmong({huge, "100000000000000000000"})), "100000000000000000001");
    EXPECT_EQ(raisePlain(huge, usedAmong({huge})), "100000000000000000000");
    EXPECT_EQ(raisePlain("1e300", usedAmong({"1e300", "1e301"})), "1e302");
    EXPECT_EQ(raisePrefixed("wo", huge, usedAmong({"wo000001"})), "wo000002");
}

TEST(NumberRaising, PaddedGivesLowestFreeSevenDigitNumber)
{
    EXPECT_EQ(raisePadded("0000042", usedAmong({"0000042", "0000043"})), "0000044");
    EXPECT_EQ(raisePadded("0000042", usedAmong({})), "0000042");
    // A used text that is no number starts again at 0000001.
    EXPECT_EQ(raisePadded("INV-A", usedAmong({"INV-A", "0000001"})), "0000002");
}

// Each number is asked about once: on a server every question is a round
// trip.
TEST(NumberRaising, PaddedAsksAboutEachNumberOnce)
{
    QStringList asked;
    const IsUsed used = [&asked](const QString &number) {
        asked << number;
        return number == QLatin1String("0000042") || number == QLatin1String("0000043")
            || number == QLatin1String("42");
    };
    EXPECT_EQ(raisePadded("0000042", used), "0000044");
    EXPECT_EQ(asked, QStringList({ "0000042", "0000043", "0000044" }));
    asked.clear();
    // Another spelling of the number is asked about in the padded form.
    EXPECT_EQ(raisePadded("42", used), "0000044");
    EXPECT_EQ(asked, QStringList({ "42", "0000042", "0000043", "0000044" }));
}

TEST(NumberRaising, PlainDropsPaddingAfterACollisionAndCarries)
{
    struct Case
    {
        QString candidate;
        QSet<QString> used;
        QString expected;
    } cases[] = {
        {"0000005", {}, "0000005"},
        {"0000005", {"0000005"}, "6"},
        {"0000009", {"0000009", "10"}, "11"},
        // The padded form of a later number is another number: not in the way.
        {"0000009", {"0000009", "0000010"}, "10"},
        {"5", {"5", "6"}, "7"},
        {"SO-09", {"SO-09"}, "SO-10"},
        {"ABC", {"ABC"}, "2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(raisePlain(c.candidate, usedAmong(c.used)), c.expected) << c.candidate.toStdString();
}

TEST(NumberRaising, PrefixedFollowsNewestOrFillsTheLowestGap)
{
    EXPECT_EQ(raisePrefixed("wo", "0", usedAmong({})), "wo000001");
    EXPECT_EQ(raisePrefixed("tr", "tr000003", usedAmong({"tr000001", "tr000003"})), "tr000002");
    // A newest number made of digits alone is followed.
    EXPECT_EQ(raisePrefixed("sr", "41", usedAmong({"sr000001"})), "sr000042");
}

TEST(NumberRaising, RandomStartCountsOnFromTheStart)
{
    EXPECT_EQ(raiseFromRandomStart("0000007", usedAmong({}), [] { return 50; }), "0000007");
    EXPECT_EQ(raiseFromRandomStart("0000007", usedAmong({"0000007", "51"}), [] { return 50; }), "52");
}
