#pragma once

#include "preview/jpeg/jpegerror.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz {

// One Huffman table: the counts of codes per length and the symbols as they
// are written in a DHT segment, and the code of each symbol for the coder.
class JpegHuffmanTable
{
public:
    using Counts = std::array<std::int64_t, 257>;

    static constexpr int kMaxDcSymbol = 11;
    static constexpr int kMaxAcSymbol = 255;

    // Builds the optimal table for the symbol counts (index 256 is ignored;
    // the reserved symbol is added here) as Annex K.2 of the JPEG standard
    // does it: no code longer than 16 bits and no code of all 1-bits.
    std::optional<JpegError> GenerateOptimalTable(const Counts& counts, int maxSymbol);

    // Takes a given table: codesPerLength[i] codes of length i + 1.
    std::optional<JpegError> setTable(const std::array<std::uint8_t, 16>& codesPerLength,
                                      const std::vector<std::uint8_t>& symbols, int maxSymbol);

    const std::array<std::uint8_t, 16>& codesPerLength() const { return codesPerLength_; }
    const std::vector<std::uint8_t>& symbols() const { return symbols_; }

    // Code length 0 means the symbol has no code.
    int codeLength(int symbol) const { return lengths_[symbol]; }
    std::uint16_t code(int symbol) const { return codes_[symbol]; }

private:
    std::optional<JpegError> BuildCodeTable(int maxSymbol);

    std::array<std::uint8_t, 16> codesPerLength_{};
    std::vector<std::uint8_t> symbols_;
    std::array<std::uint16_t, 256> codes_{};
    std::array<std::uint8_t, 256> lengths_{};
};

}  // namespace tiz
