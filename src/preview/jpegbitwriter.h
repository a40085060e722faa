#pragma once

#include "preview/jpegoutputbuffer.h"

#include <cstdint>

namespace tiz {

// Packs entropy-coded bits into bytes, highest bit first, and stuffs a 0 byte
// after every 0xFF so no marker appears inside the coded data.
class JpegBitWriter
{
public:
    explicit JpegBitWriter(JpegOutputBuffer& out) : out_(out) {}

    // The low `count` bits of `bits`, count 0..24.
    void WriteBits(std::uint32_t bits, int count)
    {
        pending_ = (pending_ << count) | (bits & ((1u << count) - 1u));
        pendingCount_ += count;
        while (pendingCount_ >= 8) {
            pendingCount_ -= 8;
            const auto byte = static_cast<std::uint8_t>(pending_ >> pendingCount_);
            out_.putByte(byte);
            if (byte == 0xFF)
                out_.putByte(0x00);
        }
    }

    // Completes the last byte with 1-bits (the end of a scan).
    void FlushBits()
    {
        if (pendingCount_ > 0)
            WriteBits(0xFF, 8 - pendingCount_);
    }

private:
    JpegOutputBuffer& out_;
    std::uint64_t pending_ = 0;
    int pendingCount_ = 0;
};

}  // namespace tiz
