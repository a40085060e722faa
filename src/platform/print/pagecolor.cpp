/*
 * Turns a stored 32-bit colour into a QColor, either from its red, green and blue bytes or, for
 * negative values, from a fixed table of system colours.
 */
#include "platform/print/pagecolor.h"

namespace tiz::print {

namespace {

// 0xRRGGBB per system colour index (scroll bar, desktop, active caption ...).
constexpr std::uint32_t systemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

}  // namespace

QColor pageColor(std::int32_t value)
{
    if (value < 0) {
        // Adding 2^31 maps -2147483648 to index 0 and -2147483643 to 5. The 64-bit type keeps the
        // sum from overflowing. Indexes past the table's 31 entries give black.
        const std::int64_t index = std::int64_t(value) + 2147483648LL;
        if (index >= 0 && index < std::int64_t(std::size(systemColors)))
            return QColor::fromRgb(systemColors[index]);
        return Qt::black;
    }
    // Red is the low byte: 0x0000FF gives red and 0xFF0000 gives blue. The top byte is ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace tiz::print
