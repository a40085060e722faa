#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace tiz {

// The Huffman symbols of one block in coding order: the DC difference
// category, then run/size symbols with a ZRL (0xF0) for every 16 zeros before
// a value and an EOB (0x00) when the block ends in zeros. The counting pass
// and the writing pass share it, so both see the same symbols.
class JpegBlockSymbols
{
public:
    // Number of bits of |value| (0 for 0).
    static int category(int value) { return std::bit_width(static_cast<unsigned>(std::abs(value))); }

    // The low `size` bits that follow a symbol: the value itself, or for a
    // negative value the value minus 1.
    static std::uint32_t valueBits(int value, int size)
    {
        const int bits = value < 0 ? value - 1 : value;
        return static_cast<std::uint32_t>(bits) & ((1u << size) - 1u);
    }

    // onDc(int category, int difference); onAc(int symbol, int value), value 0
    // for ZRL and EOB. A null block is a dummy block: difference 0, EOB.
    template <class OnDc, class OnAc>
    static void forEach(const std::int16_t* block, int& prediction, OnDc&& onDc, OnAc&& onAc)
    {
        if (block == nullptr) {
            onDc(0, 0);
            onAc(kEndOfBlock, 0);
            return;
        }
        const int difference = block[0] - prediction;
        prediction = block[0];
        onDc(category(difference), difference);
        int run = 0;
        for (int k = 1; k < 64; ++k) {
            const int value = block[k];
            if (value == 0) {
                ++run;
                continue;
            }
            for (; run >= 16; run -= 16)
                onAc(kZeroRun, 0);
            onAc(run * 16 + category(value), value);
            run = 0;
        }
        if (run > 0)
            onAc(kEndOfBlock, 0);
    }

    static constexpr int kEndOfBlock = 0x00;
    static constexpr int kZeroRun = 0xF0;
};

}  // namespace tiz
