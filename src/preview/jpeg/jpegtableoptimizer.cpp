/*
 * Builds Huffman tables fitted to the image by replaying the writer's MCU walk and per-block
 * symbol sequence, counting every DC category and AC run/size symbol per table number.
 * OptimizeTables then generates a table for each DC and AC slot a component used and totals the
 * coded size from the counts and code lengths. It must run before the tables or codedSize are
 * read. Since the counts are only ever incremented, a second call would count every symbol twice.
 */
#include "preview/jpeg/jpegtableoptimizer.h"

#include "preview/jpeg/jpegblocksymbols.h"
#include "preview/jpeg/jpegmcuwalker.h"

namespace tiz {

JpegTableOptimizer::JpegTableOptimizer(const std::vector<JpegComponent>& components,
                                       const std::vector<std::vector<int>>& scans, int imageWidth,
                                       int imageHeight)
    : components_(components), scans_(scans), imageWidth_(imageWidth), imageHeight_(imageHeight)
{
}

void JpegTableOptimizer::countSymbols()
{
    for (const std::vector<int>& scan : scans_) {
        // predictions start at 0 in every scan, as the writer's do
        std::vector<int> predictions(scan.size(), 0);
        JpegMcuWalker::walk(components_, scan, imageWidth_, imageHeight_,
                            [&](int member, const std::int16_t* block) {
                                const int table = components_[scan[member]].quantTable;
                                // The table number is the component's quantisation table number,
                                // as in the writer, and both of its slots are marked so each gets
                                // a table.
                                dcUsed_[table] = acUsed_[table] = true;
                                auto& dc = dcCounts_[table];
                                auto& ac = acCounts_[table];
                                auto& acBits = acValueBits_[table];
                                JpegBlockSymbols::forEach(
                                    block, predictions[member],
                                    [&](int category, int) { ++dc[category]; },
                                    [&](int symbol, int) {
                                        ++ac[symbol];
                                        // An AC symbol's low nibble is the number of value bits
                                        // after its code; 0x23 (run 2, size 3) adds 3.
                                        acBits[symbol] += symbol & 0x0F;
                                    });
                            });
    }
    // DC value bits follow from the category alone: n symbols of category c carry n * c bits.
    for (int table = 0; table < 4; ++table)
        for (int category = 0; category <= JpegHuffmanTable::kMaxDcSymbol; ++category)
            dcValueBits_[table][category] = dcCounts_[table][category] * category;
}

void JpegTableOptimizer::addCodedBits(const JpegHuffmanTable::Counts& counts,
                                      const JpegHuffmanTable& table,
                                      const JpegHuffmanTable::Counts& valueBits)
{
    // Bits = count times code length plus value bits; a 2-bit DC code used 10 times at category 3
    // gives 20 + 30. Unused symbols have count 0 and value bits 0, so they add nothing.
    for (int symbol = 0; symbol < 256; ++symbol)
        codedSize_ += counts[symbol] * table.codeLength(symbol) + valueBits[symbol];
}

std::optional<JpegError> JpegTableOptimizer::OptimizeTables()
{
    countSymbols();
    // Reset so the total reflects only the tables built in this call.
    codedSize_ = 0;
    for (int table = 0; table < 4; ++table) {
        if (dcUsed_[table]) {
            // A failure returns at once, leaving later slots unbuilt and codedSize_ holding a
            // partial bit count.
            if (auto error = dcTables_[table].GenerateOptimalTable(dcCounts_[table],
                                                                    JpegHuffmanTable::kMaxDcSymbol))
                return error;
            addCodedBits(dcCounts_[table], dcTables_[table], dcValueBits_[table]);
        }
        if (acUsed_[table]) {
            if (auto error = acTables_[table].GenerateOptimalTable(acCounts_[table],
                                                                    JpegHuffmanTable::kMaxAcSymbol))
                return error;
            addCodedBits(acCounts_[table], acTables_[table], acValueBits_[table]);
        }
    }
    // Rounds bits up to whole bytes, so 17 bits give 3; stuffed 0x00 bytes are not included.
    codedSize_ = (codedSize_ + 7) / 8;
    return std::nullopt;
}

}  // namespace tiz
