#pragma once

#include "preview/jpegboxfilter.h"
#include "preview/jpegcomponent.h"
#include "preview/jpegquanttable.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace tiz {

// Turns an image into the quantised coefficients of its components: colour
// transform, box-filter subsampling, edge repetition to whole blocks, the
// forward DCT and quantisation. Each component is built row by row into a
// strip of 8 rows whose blocks are then transformed.
class JpegSampler
{
public:
    // `image` is the whole picture in Format_RGB32. Each component comes
    // with its identifier, sampling factors and table number; sizes and
    // coefficients are filled in. Component k (0, 1, 2) is Y, Cb or Cr.
    static void SampleComponents(const QImage& image, std::vector<JpegComponent>& components,
                                 const JpegQuantTable* const tables[2]);

private:
    // Sample = r * R + g * G + b * B + offset; the offset centres Y on 0.
    struct ColourTransform
    {
        float r;
        float g;
        float b;
        float offset;
    };
    static const ColourTransform kTransforms[3];

    // R, G and B sums of one row, channel by channel, padded to whole
    // groups of four.
    struct RowSums
    {
        std::vector<std::int32_t> red;
        std::vector<std::int32_t> green;
        std::vector<std::int32_t> blue;
        void resize(int length);
    };

    JpegSampler(const QImage& image, JpegComponent& component, int hMax, int vMax,
                const ColourTransform& transform, const JpegQuantTable& table);

    void run();
    void sampleRow(int row, float* out);
    void sumSourceRows(int row);
    void sumColumns();
    void quantise(const float* dctOutput, std::int16_t* coefficients) const;

    const QImage& image_;
    JpegComponent& component_;
    const ColourTransform& transform_;
    const JpegQuantTable& table_;
    const JpegBoxFilter columns_;
    const JpegBoxFilter rows_;
    RowSums sourceSums_;
    RowSums outputSums_;
};

}  // namespace tiz
