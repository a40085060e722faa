#pragma once

#include "preview/jpeg/jpegboxfilter.h"
#include "preview/jpeg/jpegcomponent.h"
#include "preview/jpeg/jpegquanttable.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace tiz {

// Turns an image into the quantised coefficients of its components: colour
// transform, box-filter subsampling, edge repetition to whole blocks, the
// forward DCT and quantisation. Components with the same sampling factors
// are built together, row by row, into strips of 8 rows whose blocks are then
// transformed; their rows share the same box-filtered R, G and B sums.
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

    // One component of the group and the strip it is built in.
    struct Member
    {
        JpegComponent* component;
        const ColourTransform* transform;
        const JpegQuantTable* table;
        std::vector<float> strip;
    };

    JpegSampler(const QImage& image, int h, int v, int hMax, int vMax);

    void addComponent(JpegComponent& component, const ColourTransform& transform, const JpegQuantTable& table);
    void run();
    const RowSums& sumRow(int row);
    void sumSourceRows(int row);
    void sumColumns();
    void transformRow(const RowSums& sums, const ColourTransform& transform, float* out) const;
    static void quantise(const float* dctOutput, const JpegQuantTable& table, std::int16_t* coefficients);

    const QImage& image_;
    const JpegBoxFilter columns_;
    const JpegBoxFilter rows_;
    const int width_;   // samples per row of every member
    const int height_;
    const int blocksWide_;
    const int blocksHigh_;
    std::vector<Member> members_;
    RowSums sourceSums_;
    RowSums outputSums_;
};

}  // namespace tiz
