#include "preview/jpegsampler.h"

#include "preview/jpegboxfilter.h"
#include "preview/jpegdct.h"
#include "preview/jpegvector.h"
#include "preview/jpegzigzag.h"

#include <algorithm>

namespace tiz {

namespace {

using F32x4 = JpegVector::F32x4;
using I32x4 = JpegVector::I32x4;
using U32x4 = JpegVector::U32x4;

// Sample = r * R + g * G + b * B + offset; the offset centres Y on 0.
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
constexpr float kRoundingMagic = 12582912.0f;

// Weighted R, G and B sums of one output row, channel by channel.
struct RowSums
{
    std::vector<std::int32_t> red;
    std::vector<std::int32_t> green;
    std::vector<std::int32_t> blue;

    void resize(int length)
    {
        const std::size_t padded = (static_cast<std::size_t>(length) + 3) / 4 * 4;
        red.resize(padded);
        green.resize(padded);
        blue.resize(padded);
    }
};

// Adds weight x each pixel of a source row to the sums, four pixels at a time.
void addSourceRow(const QRgb* pixels, int width, std::int32_t weight, RowSums& sums)
{
    int x = 0;
    const U32x4 byteMask = {0xFF, 0xFF, 0xFF, 0xFF};
    for (; x + 4 <= width; x += 4) {
        const U32x4 p = JpegVector::load<U32x4>(pixels + x);
        const I32x4 red = reinterpret_cast<I32x4>((p >> 16) & byteMask);
        const I32x4 green = reinterpret_cast<I32x4>((p >> 8) & byteMask);
        const I32x4 blue = reinterpret_cast<I32x4>(p & byteMask);
        JpegVector::store(sums.red.data() + x, JpegVector::load<I32x4>(sums.red.data() + x) + red * weight);
        JpegVector::store(sums.green.data() + x, JpegVector::load<I32x4>(sums.green.data() + x) + green * weight);
        JpegVector::store(sums.blue.data() + x, JpegVector::load<I32x4>(sums.blue.data() + x) + blue * weight);
    }
    for (; x < width; ++x) {
        sums.red[x] += weight * qRed(pixels[x]);
        sums.green[x] += weight * qGreen(pixels[x]);
        sums.blue[x] += weight * qBlue(pixels[x]);
    }
}

// Builds one component row by row into a strip of 8 rows, then transforms
// and quantises the strip's blocks.
class ComponentSampler
{
public:
    ComponentSampler(const QImage& image, JpegComponent& component, int hMax, int vMax,
                     const ColourTransform& transform, const JpegQuantTable& table)
        : image_(image),
          component_(component),
          transform_(transform),
          table_(table),
          columns_(image.width(), component.h, hMax),
          rows_(image.height(), component.v, vMax)
    {
        component.width = columns_.outputLength();
        component.height = rows_.outputLength();
        component.blocksWide = (component.width + 7) / 8;
        component.blocksHigh = (component.height + 7) / 8;
        component.coefficients.reset(new std::int16_t[component.blockCount() * 64]);
        sourceSums_.resize(image.width());
        if (!columns_.isIdentity())
            outputSums_.resize(component.width);
        const auto& toZigZag = JpegZigZag::toZigZag();
        for (int n = 0; n < 64; ++n)
            zigZagOfNatural_[n] = toZigZag[n];
    }

    void run()
    {
        const int stride = component_.blocksWide * 8;
        std::vector<float> strip(static_cast<std::size_t>(stride) * 8 + 4);
        std::int16_t* out = component_.coefficients.get();
        alignas(16) float block[64];
        for (int blockRow = 0; blockRow < component_.blocksHigh; ++blockRow) {
            for (int r = 0; r < 8; ++r) {
                float* line = strip.data() + r * stride;
                const int y = blockRow * 8 + r;
                if (y >= component_.height) {
                    // below the picture: repeat the last row
                    std::copy(line - stride, line, line);
                    continue;
                }
                sampleRow(y, line);
                std::fill(line + component_.width, line + stride, line[component_.width - 1]);
            }
            for (int blockColumn = 0; blockColumn < component_.blocksWide; ++blockColumn) {
                for (int r = 0; r < 8; ++r) {
                    const float* source = strip.data() + r * stride + blockColumn * 8;
                    std::copy(source, source + 8, block + r * 8);
                }
                JpegDct::ForwardDct(block);
                quantise(block, out);
                out += 64;
            }
        }
    }

private:
    // One row of the component: vertical sums of the source rows, then the
    // horizontal box, then the colour transform.
    void sampleRow(int row, float* out)
    {
        const int sourceWidth = image_.width();
        std::fill(sourceSums_.red.begin(), sourceSums_.red.end(), 0);
        std::fill(sourceSums_.green.begin(), sourceSums_.green.end(), 0);
        std::fill(sourceSums_.blue.begin(), sourceSums_.blue.end(), 0);
        for (const auto* tap = rows_.tapsBegin(row); tap != rows_.tapsEnd(row); ++tap)
            addSourceRow(reinterpret_cast<const QRgb*>(image_.constScanLine(tap->source)), sourceWidth,
                         tap->weight, sourceSums_);

        const RowSums* sums = &sourceSums_;
        if (!columns_.isIdentity()) {
            for (int x = 0; x < component_.width; ++x) {
                std::int32_t red = 0;
                std::int32_t green = 0;
                std::int32_t blue = 0;
                for (const auto* tap = columns_.tapsBegin(x); tap != columns_.tapsEnd(x); ++tap) {
                    red += tap->weight * sourceSums_.red[tap->source];
                    green += tap->weight * sourceSums_.green[tap->source];
                    blue += tap->weight * sourceSums_.blue[tap->source];
                }
                outputSums_.red[x] = red;
                outputSums_.green[x] = green;
                outputSums_.blue[x] = blue;
            }
            sums = &outputSums_;
        }

        // an identity column filter was skipped, so its weights are not in the sums
        const int columnDivisor = columns_.isIdentity() ? 1 : columns_.divisor();
        const float scale = 1.0f / static_cast<float>(columnDivisor * rows_.divisor());
        const F32x4 r = F32x4{1, 1, 1, 1} * (transform_.r * scale);
        const F32x4 g = F32x4{1, 1, 1, 1} * (transform_.g * scale);
        const F32x4 b = F32x4{1, 1, 1, 1} * (transform_.b * scale);
        const F32x4 offset = F32x4{1, 1, 1, 1} * transform_.offset;
        // the strip has room for the last group of four
        for (int x = 0; x < component_.width; x += 4) {
            const F32x4 red = __builtin_convertvector(JpegVector::load<I32x4>(sums->red.data() + x), F32x4);
            const F32x4 green = __builtin_convertvector(JpegVector::load<I32x4>(sums->green.data() + x), F32x4);
            const F32x4 blue = __builtin_convertvector(JpegVector::load<I32x4>(sums->blue.data() + x), F32x4);
            JpegVector::store(out + x, r * red + g * green + b * blue + offset);
        }
    }

    // Scales by the table's multipliers, rounds halves to even and stores in
    // zig-zag order.
    void quantise(const float* dctOutput, std::int16_t* coefficients) const
    {
        const float* multipliers = table_.multipliers().data();
        const F32x4 magic = F32x4{1, 1, 1, 1} * kRoundingMagic;
        alignas(16) std::int32_t rounded[64];
        for (int n = 0; n < 64; n += 4) {
            const F32x4 scaled = JpegVector::load<F32x4>(dctOutput + n) * JpegVector::load<F32x4>(multipliers + n);
            JpegVector::store(rounded + n, __builtin_convertvector((scaled + magic) - magic, I32x4));
        }
        for (int n = 0; n < 64; ++n)
            coefficients[zigZagOfNatural_[n]] = static_cast<std::int16_t>(rounded[n]);
    }

    const QImage& image_;
    JpegComponent& component_;
    const ColourTransform& transform_;
    const JpegQuantTable& table_;
    const JpegBoxFilter columns_;
    const JpegBoxFilter rows_;
    RowSums sourceSums_;
    RowSums outputSums_;
    std::uint8_t zigZagOfNatural_[64];
};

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
        ComponentSampler(image, component, hMax, vMax, kTransforms[k], *tables[component.quantTable]).run();
    }
}

}  // namespace tiz
