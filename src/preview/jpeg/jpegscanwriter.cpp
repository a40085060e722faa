/*
 * Emits each scan as an SOS header followed by its Huffman-coded blocks. It walks the MCUs in the
 * same order, with the same per-scan DC predictions, as the optimiser's counting pass, so every
 * symbol written has a code in the table built for it. The components, scans and tables are held
 * by reference and must outlive the writer.
 */
#include "preview/jpeg/jpegscanwriter.h"

#include "preview/jpeg/jpegblocksymbols.h"
#include "preview/jpeg/jpegmcuwalker.h"
#include "preview/jpeg/jpegsegmentwriter.h"

namespace tiz {

JpegScanWriter::JpegScanWriter(const std::vector<JpegComponent>& components,
                               const std::vector<std::vector<int>>& scans, int imageWidth,
                               int imageHeight, const JpegTableOptimizer& tables)
    : components_(components),
      scans_(scans),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight),
      tables_(tables)
{
}

void JpegScanWriter::EncodeBlock(const std::int16_t* block, int& prediction, const JpegHuffmanTable& dc,
                                 const JpegHuffmanTable& ac, JpegBitWriter& bits)
{
    JpegBlockSymbols::forEach(
        block, prediction,
        // each symbol's code and its value bits in one write
        [&](int category, int difference) {
            // The Huffman code sits above the value bits in one write; for example, difference -5
            // is category 3, and its value bits are -6 & 7 = 010.
            bits.WriteBits(std::uint32_t{dc.code(category)} << category
                               | JpegBlockSymbols::valueBits(difference, category),
                           dc.codeLength(category) + category);
        },
        [&](int symbol, int value) {
            // The low nibble of a run/size symbol is the number of value bits, so ZRL and EOB
            // write only their code.
            const int size = symbol & 0x0F;
            bits.WriteBits(std::uint32_t{ac.code(symbol)} << size | JpegBlockSymbols::valueBits(value, size),
                           ac.codeLength(symbol) + size);
        });
}

void JpegScanWriter::WriteScans(JpegOutputBuffer& out) const
{
    JpegSegmentWriter segments(out);
    for (const std::vector<int>& scan : scans_) {
        segments.writeScanHeader(components_, scan);
        JpegBitWriter bits(out);
        // Each component of the scan keeps its own DC prediction, reset to 0 at the start of every
        // scan.
        std::vector<int> predictions(scan.size(), 0);
        JpegMcuWalker::walk(components_, scan, imageWidth_, imageHeight_,
                            [&](int member, const std::int16_t* block) {
                                const int table = components_[scan[member]].quantTable;
                                EncodeBlock(block, predictions[member], tables_.dcTable(table),
                                            tables_.acTable(table), bits);
                            });
        // Pads the scan's last byte with 1-bits, so the next marker starts on a byte boundary.
        bits.FlushBits();
    }
}

}  // namespace tiz
