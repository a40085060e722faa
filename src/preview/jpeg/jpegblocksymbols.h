#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        // visit only the non-zero AC coefficients
        std::uint64_t remaining = nonZeroMask(block) & ~std::uint64_t{1};
        int previous = 0;
        while (remaining != 0) {
            const int k = std::countr_zero(remaining);
            remaining &= remaining - 1;
            int run = k - previous - 1;
            for (; run >= 16; run -= 16)
                onAc(kZeroRun, 0);
            const int value = block[k];
            onAc(run * 16 + category(value), value);
            previous = k;
        }
        if (previous < 63)
            onAc(kEndOfBlock, 0);
    }

    // Bit k is set when coefficient k is not 0.
    static std::uint64_t nonZeroMask(const std::int16_t* block)
    {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        std::uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i + 8));
            const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
            const auto zeroBits = static_cast<std::uint32_t>(_mm_movemask_epi8(zeros));
            mask |= static_cast<std::uint64_t>(~zeroBits & 0xFFFFu) << (16 * i);
        }
        return mask;
#else
        std::uint64_t mask = 0;
        for (int k = 0; k < 64; ++k)
            mask |= static_cast<std::uint64_t>(block[k] != 0) << k;
        return mask;
#endif
    }

    static constexpr int kEndOfBlock = 0x00;
    static constexpr int kZeroRun = 0xF0;
};

}  // namespace tiz
