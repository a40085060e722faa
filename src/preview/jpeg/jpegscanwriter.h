#pragma once

#include "preview/jpeg/jpegbitwriter.h"
#include "preview/jpeg/jpegcomponent.h"
#include "preview/jpeg/jpegtableoptimizer.h"

#include <vector>

namespace tiz {

// Writes the entropy-coded data of every scan with its SOS header, using the
// tables the optimiser built from the same blocks.
class JpegScanWriter
{
public:
    JpegScanWriter(const std::vector<JpegComponent>& components,
                   const std::vector<std::vector<int>>& scans, int imageWidth, int imageHeight,
                   const JpegTableOptimizer& tables);

    void WriteScans(JpegOutputBuffer& out) const;

private:
    static void EncodeBlock(const std::int16_t* block, int& prediction, const JpegHuffmanTable& dc,
                            const JpegHuffmanTable& ac, JpegBitWriter& bits);

    const std::vector<JpegComponent>& components_;
    const std::vector<std::vector<int>>& scans_;
    int imageWidth_;
    int imageHeight_;
    const JpegTableOptimizer& tables_;
};

}  // namespace tiz
