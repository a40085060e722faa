#pragma once

#include <array>
#include <cstdint>

namespace tiz {

// The zig-zag order of the 64 coefficients of an 8 x 8 block.
class JpegZigZag
{
public:
    // Zig-zag index 0..63 of the coefficient in row `row`, column `column`.
    static int index(int row, int column) { return toZigZag()[row * 8 + column]; }

    // natural position (row * 8 + column) -> zig-zag index
    static const std::array<std::uint8_t, 64>& toZigZag();
    // zig-zag index -> natural position
    static const std::array<std::uint8_t, 64>& toNatural();
};

}  // namespace tiz
