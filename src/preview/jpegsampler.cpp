#include "preview/jpegsampler.h"

#include "preview/jpegboxfilter.h"
#include "preview/jpegdct.h"
#include "preview/jpegzigzag.h"

#include <algorithm>

namespace tiz {

namespace {

// Sample = r * R + g * G + b * B + offset; the offset shifts Y to be centred on 0.
struct ColourTransform
{
    float r;
    float g;
    float b;
    float offset;
};

constexpr ColourTransform kTransforms[3] = {
    {0.299f, 0.587f, 0.114f, -128.0f},      // Y
    {-0.16874f, -0.33126f, 0.5f, 0.0f},     // Cb
    {0.5f, -0.41869f, -0.08131f, 0.0f}};    // Cr

// Adding and removing 1.5 * 2^23 rounds a float to the nearest whole number,
// halves to even, for every value the quantiser can meet.
inline std::int16_t roundToInt16(float value)
{
    constexpr float kMagic = 12582912.0f;
    return static_cast<std::int16_t>((value + kMagic) - kMagic);
}

// Builds one component row by row into a strip of 8 rows, then transforms
// and quantises the strip's blocks.
struct ComponentContext
{
    const QImage& image;
    const ColourTransform& transform;
    const JpegBoxFilter& columns;
    const JpegBoxFilter& rows;
    std::vector<std::int32_t> sums;  // R, G, B per output sample of a row
};

void sampleRow(ComponentContext& context, int row, float* out)
{
    const ColourTransform& t = context.transform;
    if (context.columns.isIdentity() && context.rows.isIdentity()) {
        const auto* pixels = reinterpret_cast<const QRgb*>(context.image.constScanLine(row));
        const int width = context.image.width();
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            out[x] = t.r * qRed(p) + t.g * qGreen(p) + t.b * qBlue(p) + t.offset;
        }
        return;
    }
    const int width = context.columns.outputLength();
    std::int32_t* sums = context.sums.data();
    std::fill(sums, sums + 3 * width, 0);
    for (const auto* vTap = context.rows.tapsBegin(row); vTap != context.rows.tapsEnd(row); ++vTap) {
        const auto* pixels = reinterpret_cast<const QRgb*>(context.image.constScanLine(vTap->source));
        for (int x = 0; x < width; ++x) {
            std::int32_t r = 0;
            std::int32_t g = 0;
            std::int32_t b = 0;
            for (const auto* hTap = context.columns.tapsBegin(x); hTap != context.columns.tapsEnd(x); ++hTap) {
                const QRgb p = pixels[hTap->source];
                r += hTap->weight * qRed(p);
                g += hTap->weight * qGreen(p);
                b += hTap->weight * qBlue(p);
            }
            sums[3 * x] += vTap->weight * r;
            sums[3 * x + 1] += vTap->weight * g;
            sums[3 * x + 2] += vTap->weight * b;
        }
    }
    const float scale = 1.0f / static_cast<float>(context.columns.divisor() * context.rows.divisor());
    for (int x = 0; x < width; ++x)
        out[x] = (t.r * sums[3 * x] + t.g * sums[3 * x + 1] + t.b * sums[3 * x + 2]) * scale + t.offset;
}

void quantiseBlock(const float* dctOutput, const JpegQuantTable& table, std::int16_t* coefficients)
{
    const auto& multipliers = table.multipliers();
    const auto& toZigZag = JpegZigZag::toZigZag();
    for (int n = 0; n < 64; ++n)
        coefficients[toZigZag[n]] = roundToInt16(dctOutput[n] * multipliers[n]);
}

void sampleComponent(const QImage& image, JpegComponent& component, int hMax, int vMax,
                     const ColourTransform& transform, const JpegQuantTable& table)
{
    const JpegBoxFilter columns(image.width(), component.h, hMax);
    const JpegBoxFilter rows(image.height(), component.v, vMax);
    component.width = columns.outputLength();
    component.height = rows.outputLength();
    component.blocksWide = (component.width + 7) / 8;
    component.blocksHigh = (component.height + 7) / 8;
    component.coefficients.assign(
        static_cast<std::size_t>(component.blocksWide) * component.blocksHigh * 64, 0);

    ComponentContext context{image, transform, columns, rows, {}};
    context.sums.resize(3 * static_cast<std::size_t>(component.width));
    const int stride = component.blocksWide * 8;
    std::vector<float> strip(static_cast<std::size_t>(stride) * 8);
    float block[64];
    std::int16_t* out = component.coefficients.data();

    for (int blockRow = 0; blockRow < component.blocksHigh; ++blockRow) {
        for (int r = 0; r < 8; ++r) {
            float* line = strip.data() + r * stride;
            const int y = blockRow * 8 + r;
            if (y >= component.height) {
                // below the picture: repeat the last row
                std::copy(line - stride, line, line);
                continue;
            }
            sampleRow(context, y, line);
            std::fill(line + component.width, line + stride, line[component.width - 1]);
        }
        for (int blockColumn = 0; blockColumn < component.blocksWide; ++blockColumn) {
            for (int r = 0; r < 8; ++r) {
                const float* source = strip.data() + r * stride + blockColumn * 8;
                std::copy(source, source + 8, block + r * 8);
            }
            JpegDct::ForwardDct(block);
            quantiseBlock(block, table, out);
            out += 64;
        }
    }
}

}  // namespace

void JpegSampler::SampleComponents(const QImage& image, std::vector<JpegComponent>& components,
                                   const JpegQuantTable* const tables[2])
{
    int hMax = 1;
    int vMax = 1;
    for (const JpegComponent& component : components) {
        hMax = std::max(hMax, component.h);
        vMax = std::max(vMax, component.v);
    }
    for (std::size_t k = 0; k < components.size(); ++k) {
        JpegComponent& component = components[k];
        sampleComponent(image, component, hMax, vMax, kTransforms[k], *tables[component.quantTable]);
    }
}

}  // namespace tiz
