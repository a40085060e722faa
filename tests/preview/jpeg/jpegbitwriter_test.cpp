/*
 * Checks that JpegBitWriter packs bit fields into JpegOutputBuffer most significant bit first,
 * follows each 0xFF byte with a zero byte and pads the last byte with ones on flush. Also checks
 * that the buffer grows past what was reserved.
 */
#include "preview/jpeg/jpegbitwriter.h"
#include "preview/jpeg/jpegoutputbuffer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tiz {
namespace {

// FlushBits runs before take so that a part-filled last byte is padded and written.
QByteArray written(const std::vector<std::pair<std::uint32_t, int>>& writes)
{
    JpegOutputBuffer out;
    JpegBitWriter bits(out);
    for (const auto& [value, count] : writes)
        bits.WriteBits(value, count);
    bits.FlushBits();
    return out.take();
}

TEST(JpegBitWriter, PacksHighBitFirstStuffsFFAndPadsWithOnes)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::uint32_t, int>> writes;
        QByteArray bytes;
    } cases[] = {
        {"nothing", {}, QByteArray()},
        {"three bits padded", {{0b101, 3}}, QByteArray("\xBF")},
        {"whole byte", {{0x5A, 8}}, QByteArray("\x5A")},
        {"0xFF stuffed", {{0xFF, 8}}, QByteArray("\xFF\x00", 2)},
        {"padding completes 0xFF", {{0x7F, 7}}, QByteArray("\xFF\x00", 2)},
        {"across bytes", {{0b1, 1}, {0x1FF, 9}, {0, 6}}, QByteArray("\xFF\x00\xC0", 3)},
        {"only high bits kept", {{0xFFFFFF00, 4}}, QByteArray("\x0F")},
        {"long run of ones", {{0xFFFFFF, 24}, {0xFFFFFF, 24}}, QByteArray("\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00", 12)},
        {"word without FF", {{0x12345678 >> 4, 28}, {0x8, 4}}, QByteArray("\x12\x34\x56\x78")},
    };
    // Only the low count bits of each value are written. In the across-bytes case, 1, nine ones
    // and six zeros make 11111111 11000000, which is written as FF 00 C0. 0xFFFFFF00 with count 4
    // writes 0000, and the padding adds 1111, giving 0F.
    for (const auto& c : cases)
        EXPECT_EQ(written(c.writes).toHex(), c.bytes.toHex()) << c.name;
}

TEST(JpegOutputBuffer, GrowsPastWhatWasReserved)
{
    JpegOutputBuffer out;
    out.reserve(16);
    for (int i = 0; i < 100000; ++i)
        out.putByte(static_cast<std::uint8_t>(i));
    out.putWord(0xABCD);
    out.putBytes(QByteArray("end"));
    const QByteArray bytes = out.take();
    // The total is 100000 single bytes, the word's two bytes (high byte first) and three bytes of
    // text. Each single byte keeps the low eight bits of i.
    ASSERT_EQ(bytes.size(), 100005);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[99999]), 99999 % 256);
    EXPECT_EQ(bytes.mid(100000), QByteArray("\xAB\xCD" "end"));
}

}  // namespace
}  // namespace tiz
