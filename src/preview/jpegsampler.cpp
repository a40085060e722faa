/*
 * Turns an RGB32 image into quantised DCT coefficients in zig-zag order, one JpegSampler per
 * component. SampleComponents finds the largest sampling factors and runs a sampler for each
 * component with its colour transform and quantisation table. The constructor sizes the component
 * from a column and a row box filter and allocates its coefficients. run builds eight output rows
 * at a time into a strip through sampleRow, then cuts the strip into blocks for the DCT and
 * quantise. sampleRow reuses sourceSums_ and, when the horizontal filter is not the identity,
 * outputSums_ for every row.
 */
#include "preview/jpegsampler.h"

#include "preview/jpegdct.h"
#include "preview/jpegvector.h"
#include "preview/jpegzigzag.h"

#include <algorithm>

namespace tiz {

namespace {

using F32x4 = JpegVector::F32x4;
using I32x4 = JpegVector::I32x4;
using U32x4 = JpegVector::U32x4;

// Adding and removing 1.5 * 2^23 rounds a float to the nearest whole number,
// halves to even, for every value the quantiser can meet.
constexpr float kRoundingMagic = 12582912.0f;

// sums (=|+=) weight x the channels of each pixel of a source row, four
// pixels at a time.
void addSourceRow(const QRgb* pixels, int width, std::int32_t weight, bool first, std::int32_t* red,
                  std::int32_t* green, std::int32_t* blue)
{
    // After a shift, keeps the low eight bits: a QRgb holds red in bits 16 to 23, green in 8 to 15
    // and blue in 0 to 7.
    const U32x4 byteMask = {0xFF, 0xFF, 0xFF, 0xFF};
    // The first tap stores instead of adding, so the sums need no clearing between output rows; a
    // weight of 1 skips the multiply.
    const auto accumulate = [&](std::int32_t* sums, int x, I32x4 channel) {
        if (weight != 1)
            channel *= weight;
        if (!first)
            channel += JpegVector::load<I32x4>(sums + x);
        JpegVector::store(sums + x, channel);
    };
    int x = 0;
    // Only whole groups of four pixels, so the load never reads past the end of the scan line;
    // channel values lie in 0 to 255, so reading them as signed is exact.
    for (; x + 4 <= width; x += 4) {
        const U32x4 p = JpegVector::load<U32x4>(pixels + x);
        accumulate(red, x, reinterpret_cast<I32x4>((p >> 16) & byteMask));
        accumulate(green, x, reinterpret_cast<I32x4>((p >> 8) & byteMask));
        accumulate(blue, x, reinterpret_cast<I32x4>(p & byteMask));
    }
    // The remaining zero to three pixels: for width 10 the vector loop covers pixels 0 to 7 and
    // this loop pixels 8 and 9.
    for (; x < width; ++x) {
        const QRgb p = pixels[x];
        red[x] = (first ? 0 : red[x]) + weight * qRed(p);
        green[x] = (first ? 0 : green[x]) + weight * qGreen(p);
        blue[x] = (first ? 0 : blue[x]) + weight * qBlue(p);
    }
}

}  // namespace

// Indexed by component position. The Cb and Cr weights each sum to zero, so a grey pixel gives 0
// there; Y's weights sum to 1, and the -128 offset moves 0..255 to -128..127.
const JpegSampler::ColourTransform JpegSampler::kTransforms[3] = {
    {0.299f, 0.587f, 0.114f, -128.0f},      // Y
    {-0.16874f, -0.33126f, 0.5f, 0.0f},     // Cb
    {0.5f, -0.41869f, -0.08131f, 0.0f}};    // Cr

void JpegSampler::RowSums::resize(int length)
{
    // Rounds up to a multiple of four, e.g. 10 to 12, so sampleRow's groups of four stay inside
    // the vectors; the padding starts at zero.
    const std::size_t padded = (static_cast<std::size_t>(length) + 3) / 4 * 4;
    red.assign(padded, 0);
    green.assign(padded, 0);
    blue.assign(padded, 0);
}

void JpegSampler::SampleComponents(const QImage& image, std::vector<JpegComponent>& components,
                                   const JpegQuantTable* const tables[2])
{
    int hMax = 1;
    int vMax = 1;
    for (const JpegComponent& component : components) {
        hMax = std::max(hMax, component.h);
        vMax = std::max(vMax, component.v);
    }
    // Component k takes kTransforms[k], so there may be at most three components, and each
    // quantTable must be 0 or 1 to index tables.
    for (std::size_t k = 0; k < components.size(); ++k) {
        JpegComponent& component = components[k];
        // Each sampler is a temporary that writes its results into the component.
        JpegSampler(image, component, hMax, vMax, kTransforms[k], *tables[component.quantTable]).run();
    }
}

JpegSampler::JpegSampler(const QImage& image, JpegComponent& component, int hMax, int vMax,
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
    // Block counts round up: a width of 100 gives 13 blocks, whose last 4 columns run fills by
    // repetition.
    component.blocksWide = (component.width + 7) / 8;
    component.blocksHigh = (component.height + 7) / 8;
    component.coefficients.reset(new std::int16_t[component.blockCount() * 64]);
    sourceSums_.resize(image.width());
    // With identity columns sampleRow reads sourceSums_ directly, so outputSums_ is never sized.
    if (!columns_.isIdentity())
        outputSums_.resize(component.width);
}

void JpegSampler::run()
{
    // Strip rows are whole blocks wide, so the eight lines of a block row sit one stride apart.
    const int stride = component_.blocksWide * 8;
    std::vector<float> strip(static_cast<std::size_t>(stride) * 8);
    std::int16_t* out = component_.coefficients.get();
    alignas(16) float block[64];
    for (int blockRow = 0; blockRow < component_.blocksHigh; ++blockRow) {
        for (int r = 0; r < 8; ++r) {
            float* line = strip.data() + r * stride;
            const int y = blockRow * 8 + r;
            // blockRow * 8 is always below the height, so this case only arises for r of 1 or more
            // and the row copied from lies inside the strip.
            if (y >= component_.height) {
                // below the picture: repeat the last row
                std::copy(line - stride, line, line);
                continue;
            }
            // sampleRow writes up to the width rounded up to four; the fill below then overwrites
            // those extra columns with the last real value.
            sampleRow(y, line);
            // right of the picture: repeat the last column
            std::fill(line + component_.width, line + stride, line[component_.width - 1]);
        }
        // Blocks go out left to right, then top to bottom, each 64 values after the one before.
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

void JpegSampler::sumSourceRows(int row)
{
    // The first tap overwrites the sums, so nothing from the previous output row carries over.
    bool first = true;
    for (const auto* tap = rows_.tapsBegin(row); tap != rows_.tapsEnd(row); ++tap, first = false)
        addSourceRow(reinterpret_cast<const QRgb*>(image_.constScanLine(tap->source)), image_.width(),
                     tap->weight, first, sourceSums_.red.data(), sourceSums_.green.data(),
                     sourceSums_.blue.data());
}

void JpegSampler::sumColumns()
{
    // A positive whole ratio takes a plain sum of that many neighbouring columns; otherwise the
    // filter's weighted taps are used.
    const int ratio = columns_.wholeRatio();
    const int lastSource = image_.width() - 1;
    const auto sumOver = [&](const std::vector<std::int32_t>& source, std::vector<std::int32_t>& sums) {
        if (ratio > 0) {
            for (int x = 0; x < component_.width; ++x) {
                std::int32_t sum = 0;
                // Columns past the image repeat the last one: with width 5 and ratio 2, output
                // column 2 sums source column 4 twice.
                for (int i = 0; i < ratio; ++i)
                    sum += source[std::min(x * ratio + i, lastSource)];
                sums[x] = sum;
            }
            return;
        }
        for (int x = 0; x < component_.width; ++x) {
            std::int32_t sum = 0;
            for (const auto* tap = columns_.tapsBegin(x); tap != columns_.tapsEnd(x); ++tap)
                sum += tap->weight * source[tap->source];
            sums[x] = sum;
        }
    };
    // The sums stay unscaled here; sampleRow divides by the filters' divisors.
    sumOver(sourceSums_.red, outputSums_.red);
    sumOver(sourceSums_.green, outputSums_.green);
    sumOver(sourceSums_.blue, outputSums_.blue);
}

// One row of the component: vertical sums of the source rows, then the
// horizontal box, then the colour transform.
void JpegSampler::sampleRow(int row, float* out)
{
    sumSourceRows(row);
    const RowSums* sums = &sourceSums_;
    if (!columns_.isIdentity()) {
        sumColumns();
        sums = &outputSums_;
    }

    // Folding 1 / (column divisor x row divisor) into the weights scales and transforms in one
    // step. With divisors 2 and 2, four white pixels sum to 1020 per channel, and 1020 x 0.25 x
    // (0.299 + 0.587 + 0.114) - 128 gives Y = 127.
    const float scale = 1.0f / static_cast<float>(columns_.divisor() * rows_.divisor());
    const F32x4 ones = {1, 1, 1, 1};
    const F32x4 r = ones * (transform_.r * scale);
    const F32x4 g = ones * (transform_.g * scale);
    const F32x4 b = ones * (transform_.b * scale);
    const F32x4 offset = ones * transform_.offset;
    // rows of the strip are whole blocks long, so the last group of four fits
    for (int x = 0; x < component_.width; x += 4) {
        // Padding columns past the width are read too; their results are overwritten by run's edge
        // fill.
        const F32x4 red = __builtin_convertvector(JpegVector::load<I32x4>(sums->red.data() + x), F32x4);
        const F32x4 green = __builtin_convertvector(JpegVector::load<I32x4>(sums->green.data() + x), F32x4);
        const F32x4 blue = __builtin_convertvector(JpegVector::load<I32x4>(sums->blue.data() + x), F32x4);
        JpegVector::store(out + x, r * red + g * green + b * blue + offset);
    }
}

// Scales by the table's multipliers, rounds halves to even and stores in
// zig-zag order.
void JpegSampler::quantise(const float* dctOutput, std::int16_t* coefficients) const
{
    const float* multipliers = table_.multipliers().data();
    const auto& toZigZag = JpegZigZag::toZigZag();
    const F32x4 magic = F32x4{1, 1, 1, 1} * kRoundingMagic;
    alignas(16) std::int32_t rounded[64];
    for (int n = 0; n < 64; n += 4) {
        // Adding the magic number leaves the float a last bit worth 1, so the sum itself rounds;
        // after subtracting, the conversion to integers has no fraction to cut off.
        const F32x4 scaled = JpegVector::load<F32x4>(dctOutput + n) * JpegVector::load<F32x4>(multipliers + n);
        JpegVector::store(rounded + n, __builtin_convertvector((scaled + magic) - magic, I32x4));
    }
    // rounded is in natural order; toZigZag[n] gives where coefficient n goes in the stored block.
    for (int n = 0; n < 64; ++n)
        coefficients[toZigZag[n]] = static_cast<std::int16_t>(rounded[n]);
}

}  // namespace tiz
