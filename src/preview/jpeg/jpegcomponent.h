#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tiz {

// One colour component of the frame and its quantised coefficients: 64 per
// block in zig-zag order, blocks row by row over the component's block grid.
struct JpegComponent
{
    int identifier = 1;
    int h = 1;  // horizontal sampling factor, 1..4
    int v = 1;  // vertical sampling factor, 1..4
    int quantTable = 0;
    int width = 0;  // samples, ceil(image width * h / hmax)
    int height = 0;
    int blocksWide = 0;  // width rounded up to whole blocks
    int blocksHigh = 0;
    // not zero-filled: the sampler writes every block
    std::unique_ptr<std::int16_t[]> coefficients;

    std::size_t blockCount() const { return static_cast<std::size_t>(blocksWide) * blocksHigh; }
    const std::int16_t* block(int column, int row) const
    {
        return coefficients.get() + (static_cast<std::size_t>(row) * blocksWide + column) * 64;
    }
};

}  // namespace tiz
