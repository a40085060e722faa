#include "preview/jpeg/jpeghuffmantable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

namespace tiz {
namespace {

// Every symbol with a count has a code, codes are at most 16 bits, none is
// all 1-bits, and no code is the prefix of another.
void expectSoundPrefixCode(const JpegHuffmanTable& table, const JpegHuffmanTable::Counts& counts)
{
    std::vector<std::pair<std::uint32_t, int>> codes;
    for (int symbol = 0; symbol < 256; ++symbol) {
        const int length = table.codeLength(symbol);
        EXPECT_EQ(length > 0, counts[symbol] > 0) << "symbol " << symbol;
        if (length == 0)
            continue;
        EXPECT_LE(length, 16);
        EXPECT_NE(table.code(symbol), (1u << length) - 1) << "all 1-bits, symbol " << symbol;
        codes.emplace_back(table.code(symbol), length);
    }
    for (const auto& [code, length] : codes) {
        for (const auto& [other, otherLength] : codes) {
            if (otherLength > length) {
                EXPECT_NE(other >> (otherLength - length), code) << "prefix";
            }
        }
    }
}

TEST(JpegHuffmanTable, OneSymbolGetsAOneBitCode)
{
    JpegHuffmanTable::Counts counts{};
    counts[0] = 500;
    JpegHuffmanTable table;
    ASSERT_FALSE(table.GenerateOptimalTable(counts, JpegHuffmanTable::kMaxDcSymbol));
    EXPECT_EQ(table.codeLength(0), 1);
    EXPECT_EQ(table.code(0), 0);
    EXPECT_EQ(table.symbols(), std::vector<std::uint8_t>{0});
    EXPECT_EQ(table.codesPerLength()[0], 1);
}

// Symbols are listed by code length, then by value; frequent symbols get the
// short codes, and among equal counts the higher symbol is merged first.
TEST(JpegHuffmanTable, OptimalLengthsFollowTheCounts)
{
    JpegHuffmanTable::Counts counts{};
    counts[0] = 40;
    counts[1] = 20;
    counts[2] = 20;
    counts[5] = 10;
    counts[7] = 10;
    JpegHuffmanTable table;
    ASSERT_FALSE(table.GenerateOptimalTable(counts, JpegHuffmanTable::kMaxDcSymbol));
    EXPECT_EQ(table.codeLength(0), 1);
    EXPECT_EQ(table.codeLength(1), 3);
    EXPECT_EQ(table.codeLength(2), 3);
    // 5 and 7 tie; 7, the higher, is merged with the reserved symbol first
    EXPECT_EQ(table.codeLength(5), 3);
    EXPECT_EQ(table.codeLength(7), 4);
    EXPECT_EQ(table.symbols(), (std::vector<std::uint8_t>{0, 1, 2, 5, 7}));
    expectSoundPrefixCode(table, counts);
}

// Counts growing like Fibonacci numbers would need codes far longer than 16
// bits; the length limit folds them back.
TEST(JpegHuffmanTable, LongCodesAreLimitedTo16Bits)
{
    JpegHuffmanTable::Counts counts{};
    std::int64_t a = 1;
    std::int64_t b = 1;
    for (int symbol = 0; symbol < 40; ++symbol) {
        counts[symbol * 3] = a;
        a = std::exchange(b, a + b);
    }
    JpegHuffmanTable table;
    ASSERT_FALSE(table.GenerateOptimalTable(counts, JpegHuffmanTable::kMaxAcSymbol));
    EXPECT_EQ(table.symbols().size(), 40u);
    EXPECT_EQ(std::accumulate(table.codesPerLength().begin(), table.codesPerLength().end(), 0), 40);
    expectSoundPrefixCode(table, counts);
}

TEST(JpegHuffmanTable, AllAcSymbolsWithEqualCounts)
{
    JpegHuffmanTable::Counts counts{};
    std::fill(counts.begin(), counts.begin() + 256, 7);
    JpegHuffmanTable table;
    ASSERT_FALSE(table.GenerateOptimalTable(counts, JpegHuffmanTable::kMaxAcSymbol));
    expectSoundPrefixCode(table, counts);
}

// The typical luminance DC table of the standard gives its well-known codes.
TEST(JpegHuffmanTable, GivenTableGetsCanonicalCodes)
{
    JpegHuffmanTable table;
    ASSERT_FALSE(table.setTable({0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, JpegHuffmanTable::kMaxDcSymbol));
    const std::map<int, std::pair<int, std::uint16_t>> expected = {
        {0, {2, 0b00}}, {1, {3, 0b010}}, {5, {3, 0b110}}, {6, {4, 0b1110}}, {11, {9, 0b111111110}}};
    for (const auto& [symbol, code] : expected) {
        EXPECT_EQ(table.codeLength(symbol), code.first) << symbol;
        EXPECT_EQ(table.code(symbol), code.second) << symbol;
    }
}

TEST(JpegHuffmanTable, DamagedTablesAreRefused)
{
    const struct
    {
        const char* name;
        std::array<std::uint8_t, 16> counts;
        std::vector<std::uint8_t> symbols;
        int maxSymbol;
    } cases[] = {
        {"no symbol", {}, {}, JpegHuffmanTable::kMaxAcSymbol},
        {"symbol twice", {0, 2}, {3, 3}, JpegHuffmanTable::kMaxAcSymbol},
        {"DC symbol above 11", {0, 2}, {3, 12}, JpegHuffmanTable::kMaxDcSymbol},
        {"codes overflow", {3}, {1, 2, 3}, JpegHuffmanTable::kMaxAcSymbol},
        {"all 1-bits code", {2}, {1, 2}, JpegHuffmanTable::kMaxAcSymbol},
        {"counts and symbols differ", {0, 3}, {1, 2}, JpegHuffmanTable::kMaxAcSymbol},
    };
    for (const auto& c : cases) {
        JpegHuffmanTable table;
        const std::optional<JpegError> error = table.setTable(c.counts, c.symbols, c.maxSymbol);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->number, 1);
        EXPECT_EQ(error->description, "Bad Huffman Table");
    }
}

}  // namespace
}  // namespace tiz
