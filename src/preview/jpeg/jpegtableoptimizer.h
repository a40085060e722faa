#pragma once

#include "preview/jpeg/jpegcomponent.h"
#include "preview/jpeg/jpegerror.h"
#include "preview/jpeg/jpeghuffmantable.h"

#include <array>
#include <optional>
#include <vector>

namespace tiz {

// Counts the symbols every scan will code and builds the optimal DC and AC
// table for each table number in use (a component uses the tables of its
// quantisation table number).
class JpegTableOptimizer
{
public:
    JpegTableOptimizer(const std::vector<JpegComponent>& components,
                       const std::vector<std::vector<int>>& scans, int imageWidth, int imageHeight);

    std::optional<JpegError> OptimizeTables();

    bool dcUsed(int table) const { return dcUsed_[table]; }
    bool acUsed(int table) const { return acUsed_[table]; }
    const JpegHuffmanTable& dcTable(int table) const { return dcTables_[table]; }
    const JpegHuffmanTable& acTable(int table) const { return acTables_[table]; }
    // Bytes of entropy-coded data the tables give, before byte stuffing.
    qint64 codedSize() const { return codedSize_; }

private:
    void countSymbols();
    void addCodedBits(const JpegHuffmanTable::Counts& counts, const JpegHuffmanTable& table,
                      const JpegHuffmanTable::Counts& valueBits);

    const std::vector<JpegComponent>& components_;
    const std::vector<std::vector<int>>& scans_;
    int imageWidth_;
    int imageHeight_;
    std::array<JpegHuffmanTable::Counts, 4> dcCounts_{};
    std::array<JpegHuffmanTable::Counts, 4> acCounts_{};
    // value bits that follow each symbol, summed per symbol
    std::array<JpegHuffmanTable::Counts, 4> dcValueBits_{};
    std::array<JpegHuffmanTable::Counts, 4> acValueBits_{};
    std::array<bool, 4> dcUsed_{};
    std::array<bool, 4> acUsed_{};
    std::array<JpegHuffmanTable, 4> dcTables_;
    std::array<JpegHuffmanTable, 4> acTables_;
    qint64 codedSize_ = 0;
};

}  // namespace tiz
