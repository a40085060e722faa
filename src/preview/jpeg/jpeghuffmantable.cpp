#include "preview/jpeg/jpeghuffmantable.h"

#include <limits>

namespace tiz {

namespace {

const QString kBadTable = QStringLiteral("Bad Huffman Table");

constexpr int kSymbolSlots = 257;  // 256 symbols and the reserved one
constexpr int kMaxCodeLength = 16;

// The symbol with the least non-zero count; among equal counts the highest
// symbol. -1 when none is left.
int leastFrequent(const JpegHuffmanTable::Counts& counts, int skip)
{
    int found = -1;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < kSymbolSlots; ++i) {
        if (i != skip && counts[i] > 0 && counts[i] <= least) {
            least = counts[i];
            found = i;
        }
    }
    return found;
}

}  // namespace

std::optional<JpegError> JpegHuffmanTable::GenerateOptimalTable(const Counts& counts, int maxSymbol)
{
    Counts frequency = counts;
    frequency[256] = 1;  // reserved, keeps every real code from being all 1-bits
    std::array<int, kSymbolSlots> codeSize{};
    std::array<int, kSymbolSlots> next;  // chains of symbols merged into one tree
    next.fill(-1);

    // Huffman's procedure: merge the two least frequent trees until one is left.
    for (;;) {
        int first = leastFrequent(frequency, -1);
        int second = leastFrequent(frequency, first);
        if (second < 0)
            break;
        frequency[first] += frequency[second];
        frequency[second] = 0;
        for (++codeSize[first]; next[first] >= 0; ++codeSize[first])
            first = next[first];
        next[first] = second;
        for (++codeSize[second]; next[second] >= 0; ++codeSize[second])
            second = next[second];
    }

    // Codes per length, then lengths above 16 folded into shorter ones.
    std::array<int, kSymbolSlots + 1> perLength{};
    for (int i = 0; i < kSymbolSlots; ++i)
        if (codeSize[i] > 0)
            ++perLength[codeSize[i]];
    for (int length = kSymbolSlots; length > kMaxCodeLength; --length) {
        while (perLength[length] > 0) {
            int shorter = length - 2;
            while (perLength[shorter] == 0)
                --shorter;
            perLength[length] -= 2;
            ++perLength[length - 1];
            perLength[shorter + 1] += 2;
            --perLength[shorter];
        }
    }
    // Drop the reserved symbol: it holds one of the longest codes.
    int longest = kMaxCodeLength;
    while (longest > 0 && perLength[longest] == 0)
        --longest;
    if (longest > 0)
        --perLength[longest];

    for (int length = 1; length <= kMaxCodeLength; ++length)
        codesPerLength_[length - 1] = static_cast<std::uint8_t>(perLength[length]);
    // Symbols by their unlimited code length, then by value.
    symbols_.clear();
    for (int length = 1; length <= kSymbolSlots; ++length)
        for (int symbol = 0; symbol < 256; ++symbol)
            if (codeSize[symbol] == length)
                symbols_.push_back(static_cast<std::uint8_t>(symbol));
    return BuildCodeTable(maxSymbol);
}

std::optional<JpegError> JpegHuffmanTable::setTable(const std::array<std::uint8_t, 16>& codesPerLength,
                                                    const std::vector<std::uint8_t>& symbols, int maxSymbol)
{
    codesPerLength_ = codesPerLength;
    symbols_ = symbols;
    return BuildCodeTable(maxSymbol);
}

std::optional<JpegError> JpegHuffmanTable::BuildCodeTable(int maxSymbol)
{
    codes_.fill(0);
    lengths_.fill(0);
    std::size_t declared = 0;
    for (std::uint8_t count : codesPerLength_)
        declared += count;
    if (declared == 0 || declared != symbols_.size())
        return JpegError{1, kBadTable};

    // Canonical codes: consecutive within a length, doubled to the next.
    std::uint32_t code = 0;
    std::size_t k = 0;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        for (int i = 0; i < codesPerLength_[length - 1]; ++i, ++k, ++code) {
            const int symbol = symbols_[k];
            if (symbol > maxSymbol || lengths_[symbol] != 0)
                return JpegError{1, kBadTable};
            codes_[symbol] = static_cast<std::uint16_t>(code);
            lengths_[symbol] = static_cast<std::uint8_t>(length);
        }
        // the next code must still fit: no code may be all 1-bits
        if (code >= (1u << length))
            return JpegError{1, kBadTable};
        code <<= 1;
    }
    return std::nullopt;
}

}  // namespace tiz
