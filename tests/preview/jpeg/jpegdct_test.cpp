#include "jpegtestkit.h"
#include "preview/jpeg/jpegdct.h"
#include "preview/jpeg/jpegquanttable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace tiz {
namespace {

// The DCT of the JPEG standard, straight from its definition.
double referenceDct(const float* samples, int u, int v)
{
    const double pi = std::acos(-1.0);
    double sum = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            sum += samples[y * 8 + x] * std::cos((2 * x + 1) * u * pi / 16) * std::cos((2 * y + 1) * v * pi / 16);
    const double cu = u == 0 ? 1 / std::sqrt(2.0) : 1.0;
    const double cv = v == 0 ? 1 / std::sqrt(2.0) : 1.0;
    return 0.25 * cu * cv * sum;
}

// Test blocks: flat, a checkerboard (all energy in the highest frequency) and
// fixed noise, as level-shifted samples.
struct TestBlocks
{
    float flat[64];
    float checkerboard[64];
    float noise[64];
    TestBlocks()
    {
        std::uint32_t seed = 77;
        for (int i = 0; i < 64; ++i) {
            seed = seed * 1664525u + 1013904223u;
            flat[i] = 100;
            checkerboard[i] = ((i / 8 + i % 8) % 2 == 0) ? 127 : -128;
            noise[i] = static_cast<float>(static_cast<int>(seed >> 24) - 128);
        }
    }
};

// With every table value 1 the multipliers only remove the AAN scaling, so
// output x multiplier must equal the standard DCT coefficient.
TEST(JpegDct, ScaledOutputsMatchTheDefinition)
{
    JpegQuantTable unity = JpegQuantTable::luminance();
    unity.scale(100);
    const TestBlocks blocks;
    for (const float *samples : { blocks.flat, blocks.checkerboard, blocks.noise }) {
        float block[64];
        std::copy(samples, samples + 64, block);
        JpegDct::ForwardDct(block);
        for (int v = 0; v < 8; ++v)
            for (int u = 0; u < 8; ++u)
                EXPECT_NEAR(block[v * 8 + u] * unity.multipliers()[v * 8 + u], referenceDct(samples, u, v), 0.01)
                    << "u " << u << " v " << v;
    }
}

// What the quantiser rounds: the scaled DCT output times the table's
// multiplier must be the standard coefficient divided by the table value of
// that frequency, the values read in the standard zig-zag order.
TEST(JpegDct, QuantisedOutputsAreTheDefinitionOverTheTableValue)
{
    const std::vector<int> zigZag = test::textbookZigZag();
    const TestBlocks blocks;
    const struct
    {
        const char *name;
        JpegQuantTable table;
        int quality;
    } tables[] = {
        { "luminance", JpegQuantTable::luminance(), 75 },
        { "chrominance", JpegQuantTable::chrominance(), 75 },
        { "luminance", JpegQuantTable::luminance(), 30 },
        { "chrominance", JpegQuantTable::chrominance(), 95 },
    };
    for (auto t : tables) {
        t.table.scale(t.quality);
        std::array<int, 64> valueAt {}; // table value per natural position
        for (int i = 0; i < 64; ++i)
            valueAt[zigZag[i]] = t.table.values()[i];
        for (const float *samples : { blocks.flat, blocks.checkerboard, blocks.noise }) {
            float block[64];
            std::copy(samples, samples + 64, block);
            JpegDct::ForwardDct(block);
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u)
                    EXPECT_NEAR(block[v * 8 + u] * t.table.multipliers()[v * 8 + u],
                        referenceDct(samples, u, v) / valueAt[v * 8 + u], 0.005)
                        << t.name << " at " << t.quality << ", u " << u << " v " << v;
        }
    }
}

}  // namespace
}  // namespace tiz
