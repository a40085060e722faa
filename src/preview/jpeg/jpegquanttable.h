#pragma once

#include <array>
#include <cstdint>

namespace tiz {

// One quantisation table: the base values scaled by a quality, kept in
// zig-zag order as they are written, and the multipliers the quantiser
// applies to the scaled outputs of the forward DCT.
class JpegQuantTable
{
public:
    static JpegQuantTable luminance();
    static JpegQuantTable chrominance();

    explicit JpegQuantTable(const std::array<std::uint8_t, 64>& baseInZigZagOrder);

    // Quality 1..100; the caller has checked the range.
    void scale(int quality);
    // 200 - 2q from 50 up, 5000 / q (rounded, halves to even) below.
    static int qualityScale(int quality);

    // The 64 table values in zig-zag order.
    const std::array<std::uint8_t, 64>& values() const { return values_; }
    // Multiplier per natural position (row * 8 + column) of the DCT output.
    const std::array<float, 64>& multipliers() const { return multipliers_; }

private:
    void computeMultipliers();

    std::array<std::uint8_t, 64> base_;
    std::array<std::uint8_t, 64> values_;
    std::array<float, 64> multipliers_{};
};

}  // namespace tiz
