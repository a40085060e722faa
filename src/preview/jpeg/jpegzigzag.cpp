#include "preview/jpeg/jpegzigzag.h"

namespace tiz {

namespace {

// Walks the anti-diagonals, alternating direction, as the standard order does.
constexpr std::array<std::uint8_t, 64> buildToNatural()
{
    std::array<std::uint8_t, 64> natural{};
    int position = 0;
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        const int first = diagonal < 8 ? 0 : diagonal - 7;
        const int last = diagonal < 8 ? diagonal : 7;
        for (int step = first; step <= last; ++step) {
            // even diagonals run up to the right, odd ones down to the left
            const int row = diagonal % 2 == 0 ? diagonal - step : step;
            const int column = diagonal - row;
            natural[position++] = static_cast<std::uint8_t>(row * 8 + column);
        }
    }
    return natural;
}

constexpr std::array<std::uint8_t, 64> invert(const std::array<std::uint8_t, 64>& order)
{
    std::array<std::uint8_t, 64> inverse{};
    for (int i = 0; i < 64; ++i)
        inverse[order[i]] = static_cast<std::uint8_t>(i);
    return inverse;
}

constexpr std::array<std::uint8_t, 64> kToNatural = buildToNatural();
constexpr std::array<std::uint8_t, 64> kToZigZag = invert(kToNatural);

}  // namespace

const std::array<std::uint8_t, 64>& JpegZigZag::toZigZag()
{
    return kToZigZag;
}

const std::array<std::uint8_t, 64>& JpegZigZag::toNatural()
{
    return kToNatural;
}

}  // namespace tiz
