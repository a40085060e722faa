#include "preview/jpeg/jpegboxfilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace tiz {
namespace {

// Each output as its (source, weight) taps.
std::vector<std::vector<std::pair<int, int>>> tapsOf(const JpegBoxFilter& filter)
{
    std::vector<std::vector<std::pair<int, int>>> outputs;
    for (int i = 0; i < filter.outputLength(); ++i) {
        outputs.emplace_back();
        for (const auto* tap = filter.tapsBegin(i); tap != filter.tapsEnd(i); ++tap)
            outputs.back().emplace_back(tap->source, tap->weight);
    }
    return outputs;
}

TEST(JpegBoxFilter, AveragesTheSourcePixelsUnderEachOutput)
{
    using Taps = std::vector<std::vector<std::pair<int, int>>>;
    const struct
    {
        int length;
        int factor;
        int maxFactor;
        Taps taps;
        int divisor;
    } cases[] = {
        {3, 2, 2, {{{0, 1}}, {{1, 1}}, {{2, 1}}}, 1},
        {4, 1, 2, {{{0, 1}, {1, 1}}, {{2, 1}, {3, 1}}}, 2},
        // odd length: the last pixel stands in for the missing one
        {5, 1, 2, {{{0, 1}, {1, 1}}, {{2, 1}, {3, 1}}, {{4, 2}}}, 2},
        {1, 1, 4, {{{0, 4}}}, 4},
        {6, 1, 4, {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{4, 1}, {5, 3}}}, 4},
        // a fractional ratio weights partly covered pixels by their share
        {4, 3, 4, {{{0, 3}, {1, 1}}, {{1, 2}, {2, 2}}, {{2, 1}, {3, 3}}}, 4},
    };
    for (const auto& c : cases) {
        const JpegBoxFilter filter(c.length, c.factor, c.maxFactor);
        EXPECT_EQ(tapsOf(filter), c.taps) << c.length << " " << c.factor << "/" << c.maxFactor;
        EXPECT_EQ(filter.divisor(), c.divisor);
        EXPECT_EQ(filter.isIdentity(), c.factor == c.maxFactor);
    }
}

}  // namespace
}  // namespace tiz
