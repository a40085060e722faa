/*
 * Checks the quality-to-scale conversion, the scaled luminance and chrominance tables, the zig-zag
 * map against a diagonal walk, and that the encoder ignores out-of-range qualities. Each table
 * test works on a fresh copy of the base table, so scaling never compounds across cases.
 */
#include "jpegtestkit.h"
#include "preview/jpeg/cjpeg.h"
#include "preview/jpeg/jpegquanttable.h"
#include "preview/jpeg/jpegzigzag.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tiz {
namespace {

// Takes the first 16 stored values, which the luminance test expects in zig-zag order.
std::vector<int> firstSixteen(const JpegQuantTable& table)
{
    return {table.values().begin(), table.values().begin() + 16};
}

TEST(JpegQuantTable, QualityScaleRoundsHalvesToEven)
{
    // The pairs fit 5000 / quality below 50 and 200 - 2 x quality from 50 on. For example, 3 gives
    // 1666.7, which rounds to 1667, and 90 gives 200 - 180 = 20.
    const struct
    {
        int quality;
        int scale;
    } cases[] = {{1, 5000}, {3, 1667}, {25, 200}, {48, 104}, {49, 102}, {50, 100}, {75, 50}, {90, 20}, {100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(JpegQuantTable::qualityScale(c.quality), c.scale) << "quality " << c.quality;
}

// Table values are (scale x base + 50) / 100 rounded, halves to even; the
// common integer formula would give 3, 2, 2, ... at quality 90.
TEST(JpegQuantTable, ScaledLuminanceValuesInZigZagOrder)
{
    const struct
    {
        int quality;
        std::vector<int> values;
    } cases[] = {
        {90, {4, 3, 3, 3, 3, 2, 4, 3, 3, 3, 4, 4, 4, 4, 5, 8}},
        {75, {8, 6, 6, 8, 6, 6, 8, 8, 7, 8, 10, 9, 8, 10, 12, 20}},
        // base + 0.5: odd bases go to the even neighbour above
        {50, {16, 12, 12, 14, 12, 10, 16, 14, 14, 14, 18, 18, 16, 20, 24, 40}},
    };
    for (const auto& c : cases) {
        // Each case starts again from the base table, since scale() changes the table it is called
        // on.
        JpegQuantTable table = JpegQuantTable::luminance();
        table.scale(c.quality);
        EXPECT_EQ(firstSixteen(table), c.values) << "quality " << c.quality;
    }
}

TEST(JpegQuantTable, ExtremeQualitiesClampTo1And255)
{
    // The tables are taken by value, so scaling at quality 1 and then at 100 changes only this
    // loop's copy. Scale 5000 drives every entry to the 255 ceiling, and scale 0 drives every
    // entry to the floor of 1.
    for (JpegQuantTable table : {JpegQuantTable::luminance(), JpegQuantTable::chrominance()}) {
        table.scale(1);
        EXPECT_TRUE(std::all_of(table.values().begin(), table.values().end(), [](int v) { return v == 255; }));
        table.scale(100);
        EXPECT_TRUE(std::all_of(table.values().begin(), table.values().end(), [](int v) { return v == 1; }));
    }
}

TEST(JpegZigZag, FollowsTheStandardOrder)
{
    const std::vector<int> order = test::textbookZigZag();
    ASSERT_EQ(order.size(), 64u);
    // Row is order[i] / 8 and column is order[i] % 8, so index() is checked as the inverse of
    // toNatural().
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(JpegZigZag::toNatural()[i], order[i]) << "zig-zag index " << i;
        EXPECT_EQ(JpegZigZag::index(order[i] / 8, order[i] % 8), i) << "zig-zag index " << i;
    }
}

// Quality starts at 75. After 90 is set, the values 0, 101 and -5 are each refused, keeping both
// the quality and table 0 as they were at 90.
TEST(CJpegQuality, OutOfRangeValuesLeaveTheTablesUnchanged)
{
    cJpeg encoder;
    EXPECT_EQ(encoder.Quality(), 75);
    encoder.setQuality(90);
    const std::array<std::uint8_t, 64> at90 = encoder.quantTable(0).values();
    for (int invalid : {0, 101, -5}) {
        encoder.setQuality(invalid);
        EXPECT_EQ(encoder.Quality(), 90);
        EXPECT_EQ(encoder.quantTable(0).values(), at90);
    }
}

}  // namespace
}  // namespace tiz
