/*
 * Builds quantisation tables from the example tables of the JPEG standard. luminance() and
 * chrominance() reorder a row-by-row base table into zig-zag order, and scale() rescales that base
 * by a quality. After each change the float multipliers are recomputed. The multipliers fold the
 * AAN DCT's per-frequency scaling into the division by the table value, so a DCT output times its
 * multiplier is the quantised coefficient before rounding.
 */
#include "preview/jpeg/jpegquanttable.h"

#include "preview/jpeg/jpegzigzag.h"

#include <algorithm>
#include <cmath>

namespace tiz {

namespace {

// The example tables of the JPEG standard (Annex K), row by row.
constexpr std::array<std::uint8_t, 64> kLuminance = {
    16, 11, 10, 16, 24, 40, 51, 61,
    12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,
    24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99};

constexpr std::array<std::uint8_t, 64> kChrominance = {
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99};

std::array<std::uint8_t, 64> inZigZagOrder(const std::array<std::uint8_t, 64>& rowByRow)
{
    // Entry i of the result is the base value at natural position toNatural()[i], which is zig-zag
    // position i.
    std::array<std::uint8_t, 64> ordered{};
    for (int i = 0; i < 64; ++i)
        ordered[i] = rowByRow[JpegZigZag::toNatural()[i]];
    return ordered;
}

// Scale factors that undo the scaling of the AAN forward DCT:
// 1 / (2 sqrt 2) for k = 0, 1 / (4 cos(k pi / 16)) otherwise.
double dctFactor(int k)
{
    constexpr double kPi = 3.14159265358979323846;
    return k == 0 ? 1.0 / (2.0 * std::sqrt(2.0)) : 1.0 / (4.0 * std::cos(k * kPi / 16.0));
}

// std::nearbyint rounds halves to even in the default rounding mode.
int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

JpegQuantTable JpegQuantTable::luminance()
{
    return JpegQuantTable(inZigZagOrder(kLuminance));
}

JpegQuantTable JpegQuantTable::chrominance()
{
    return JpegQuantTable(inZigZagOrder(kChrominance));
}

JpegQuantTable::JpegQuantTable(const std::array<std::uint8_t, 64>& baseInZigZagOrder)
    : base_(baseInZigZagOrder), values_(baseInZigZagOrder)
{
    computeMultipliers();
}

int JpegQuantTable::qualityScale(int quality)
{
    // Worked values: quality 75 gives 50, quality 50 gives 100 (the base is kept), quality 10
    // gives 500.
    return quality >= 50 ? 200 - 2 * quality : roundHalfEven(5000.0 / quality);
}

void JpegQuantTable::scale(int quality)
{
    const int factor = qualityScale(quality);
    for (int i = 0; i < 64; ++i) {
        // With factor 50 and base 16, (800 + 50) / 100 = 8.5 rounds to 8. At quality 100 the
        // factor is 0 and every value becomes 0.5, which rounds to 0. The clamp lifts that to 1
        // and caps large scales at a byte.
        const int value = roundHalfEven((factor * base_[i] + 50) / 100.0);
        values_[i] = static_cast<std::uint8_t>(std::clamp(value, 1, 255));
    }
    computeMultipliers();
}

void JpegQuantTable::computeMultipliers()
{
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // values_ is stored in zig-zag order but multipliers_ by natural position, so each
            // value is looked up through its zig-zag index.
            const int value = values_[JpegZigZag::index(row, column)];
            multipliers_[row * 8 + column] =
                static_cast<float>(dctFactor(row) * dctFactor(column) / value);
        }
    }
}

}  // namespace tiz
