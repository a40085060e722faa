/*
 * Checks how components are grouped into scans and the order in which interleaved and
 * single-component scans hand their 8x8 blocks to a callback. Components are built from sampling
 * factors, given block grids and coefficient buffers, and walked over a 17 x 9 picture.
 */
#include "preview/jpeg/jpegmcuwalker.h"
#include "preview/jpeg/jpegscanplan.h"

#include <gtest/gtest.h>

namespace tiz {
namespace {

// Identifiers run 1, 2, 3 in input order. Only h and v are set; every other field keeps its
// default.
std::vector<JpegComponent> componentsSampled(std::vector<std::pair<int, int>> factors)
{
    std::vector<JpegComponent> components;
    for (const auto& [h, v] : factors) {
        JpegComponent component;
        component.identifier = static_cast<int>(components.size()) + 1;
        component.h = h;
        component.v = v;
        components.push_back(std::move(component));
    }
    return components;
}

TEST(JpegScanPlan, GroupsComponentsWhileAnMcuHoldsAtMostTenBlocks)
{
    const struct
    {
        std::vector<std::pair<int, int>> factors;
        std::vector<std::vector<int>> scans;
    } cases[] = {
        {{{1, 1}}, {{0}}},
        {{{2, 2}, {1, 1}, {1, 1}}, {{0, 1, 2}}},
        {{{4, 2}, {1, 1}, {1, 1}}, {{0, 1, 2}}},
        {{{4, 2}, {2, 1}, {1, 1}}, {{0, 1}, {2}}},
        {{{3, 3}, {1, 1}, {1, 1}}, {{0, 1}, {2}}},
        {{{4, 4}, {1, 1}, {1, 1}}, {{0}, {1, 2}}},
        {{{4, 4}, {4, 4}, {1, 1}}, {{0}, {1}, {2}}},
    };
    // Blocks per MCU is the sum of h x v. 4x2 + 1 + 1 = 10 fits one scan, but 4x2 + 2x1 = 10
    // leaves no room for the third component, which goes to a second scan. A 4x4 component (16
    // blocks) gets a scan of its own.
    for (const auto& c : cases)
        EXPECT_EQ(JpegScanPlan::scans(componentsSampled(c.factors)), c.scans);
}

// 17 x 9 pixels at 2 x 2, 1 x 1, 1 x 1: 2 x 1 MCUs; luminance has 3 x 2
// blocks, so the second MCU's right column of luminance blocks is dummy.
TEST(JpegMcuWalker, InterleavedScanCodesDummyBlocksPastTheGrid)
{
    std::vector<JpegComponent> components = componentsSampled({{2, 2}, {1, 1}, {1, 1}});
    // Luminance needs ceil(17 / 8) = 3 by ceil(9 / 8) = 2 blocks. Chroma at half resolution covers
    // 9 x 5 pixels, which gives 2 x 1 blocks.
    const int grids[3][2] = {{3, 2}, {2, 1}, {2, 1}};
    for (int k = 0; k < 3; ++k) {
        components[k].blocksWide = grids[k][0];
        components[k].blocksHigh = grids[k][1];
        // Each block owns 64 coefficients, so the callback's pointer can be turned back into a
        // block index.
        components[k].coefficients.reset(new std::int16_t[components[k].blockCount() * 64]);
    }
    std::vector<std::pair<int, int>> visited;  // (member, block index or -1 for dummy)
    JpegMcuWalker::walk(components, {0, 1, 2}, 17, 9, [&](int member, const std::int16_t* block) {
        // A null pointer marks a dummy block; any other pointer's offset / 64 is its row-major
        // index.
        const int index = block ? static_cast<int>((block - components[member].coefficients.get()) / 64) : -1;
        visited.emplace_back(member, index);
    });
    const std::vector<std::pair<int, int>> expected = {
        {0, 0}, {0, 1}, {0, 3}, {0, 4}, {1, 0}, {2, 0},    // first MCU
        {0, 2}, {0, -1}, {0, 5}, {0, -1}, {1, 1}, {2, 1},  // second MCU
    };
    EXPECT_EQ(visited, expected);
}

TEST(JpegMcuWalker, SingleComponentScanRunsOverItsOwnBlocks)
{
    // A scan of one component visits each of its 3 x 2 blocks once, in storage order, even though
    // its sampling is 4x4.
    std::vector<JpegComponent> components = componentsSampled({{4, 4}, {1, 1}, {1, 1}});
    components[0].blocksWide = 3;
    components[0].blocksHigh = 2;
    components[0].coefficients.reset(new std::int16_t[6 * 64]);
    int count = 0;
    JpegMcuWalker::walk(components, {0}, 17, 9, [&](int, const std::int16_t* block) {
        // Consecutive calls advance by one 64-coefficient block.
        EXPECT_EQ(block, components[0].coefficients.get() + 64 * count);
        ++count;
    });
    EXPECT_EQ(count, 6);
}

}  // namespace
}  // namespace tiz
