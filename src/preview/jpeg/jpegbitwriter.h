#pragma once

#include "preview/jpeg/jpegoutputbuffer.h"

#include <cstdint>

namespace tiz {

// Packs entropy-coded bits into bytes, highest bit first, and stuffs a 0 byte
// after every 0xFF so no marker appears inside the coded data.
class JpegBitWriter
{
public:
    explicit JpegBitWriter(JpegOutputBuffer& out) : out_(out) {}

    // The low `count` bits of `bits`, count 0..31.
    void WriteBits(std::uint32_t bits, int count)
    {
        pending_ = (pending_ << count) | (bits & ((std::uint64_t{1} << count) - 1u));
        pendingCount_ += count;
        if (pendingCount_ >= 32)
            emitWord();
    }

    // Completes the last byte with 1-bits and writes out everything (the
    // end of a scan).
    void FlushBits()
    {
        const int padding = (8 - pendingCount_ % 8) % 8;
        pending_ = (pending_ << padding) | ((1u << padding) - 1u);
        pendingCount_ += padding;
        out_.ensureRoom(2 * pendingCount_ / 8);
        while (pendingCount_ > 0) {
            pendingCount_ -= 8;
            putStuffed(static_cast<std::uint8_t>(pending_ >> pendingCount_));
        }
    }

private:
    void putStuffed(std::uint8_t byte)
    {
        out_.putUnchecked(byte);
        if (byte == 0xFF)
            out_.putUnchecked(0x00);
    }

    // Writes the oldest 32 pending bits.
    void emitWord()
    {
        pendingCount_ -= 32;
        const auto word = static_cast<std::uint32_t>(pending_ >> pendingCount_);
        out_.ensureRoom(8);
        // a 0xFF byte in word is a 0 byte in ~word
        const std::uint32_t inverted = ~word;
        if (((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) {
            out_.putUnchecked(static_cast<std::uint8_t>(word >> 24));
            out_.putUnchecked(static_cast<std::uint8_t>(word >> 16));
            out_.putUnchecked(static_cast<std::uint8_t>(word >> 8));
            out_.putUnchecked(static_cast<std::uint8_t>(word));
            return;
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            putStuffed(static_cast<std::uint8_t>(word >> shift));
    }

    JpegOutputBuffer& out_;
    std::uint64_t pending_ = 0;
    int pendingCount_ = 0;
};

}  // namespace tiz
