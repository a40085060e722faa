/*
 * Turns an RGB image into the quantised DCT coefficients of each colour component.
 * SampleComponents gives each group of components with the same sampling factors one shared
 * sampler. For each row of blocks, the sampler resamples the image to its grid and converts it to
 * Y, Cb or Cr in a strip of eight sample rows per component. It then runs the forward DCT and the
 * quantiser on every 8 x 8 block of that strip. Resampling first sums the weighted source rows
 * into sourceSums_, then filters columns into outputSums_. At one pixel per sample the pixels are
 * transformed directly.
 */
#include "preview/jpeg/jpegsampler.h"

#include "preview/jpeg/jpegdct.h"
#include "preview/jpeg/jpegvector.h"
#include "preview/jpeg/jpegzigzag.h"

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
    // Each channel is a byte of the QRgb, so it is shifted down and masked to 0..255 before the
    // lanes are treated as signed.
    const U32x4 byteMask = {0xFF, 0xFF, 0xFF, 0xFF};
    const auto accumulate = [&](std::int32_t* sums, int x, I32x4 channel) {
        // A weight of 1 comes from whole-ratio or identity filters, so the multiply is skipped.
        if (weight != 1)
            channel *= weight;
        // The first tap overwrites instead of adding, so the sums never need clearing between
        // output rows.
        if (!first)
            channel += JpegVector::load<I32x4>(sums + x);
        JpegVector::store(sums + x, channel);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const U32x4 p = JpegVector::load<U32x4>(pixels + x);
        accumulate(red, x, reinterpret_cast<I32x4>((p >> 16) & byteMask));
        accumulate(green, x, reinterpret_cast<I32x4>((p >> 8) & byteMask));
        accumulate(blue, x, reinterpret_cast<I32x4>(p & byteMask));
    }
    // The pixels left over after the last whole group of four.
    for (; x < width; ++x) {
        const QRgb p = pixels[x];
        red[x] = (first ? 0 : red[x]) + weight * qRed(p);
        green[x] = (first ? 0 : green[x]) + weight * qGreen(p);
        blue[x] = (first ? 0 : blue[x]) + weight * qBlue(p);
    }
}

// out = r * R + g * G + b * B + offset for each pixel of a source row, when
// the component has one sample per pixel and no sums are needed.
void transformPixels(const QRgb* pixels, int width, float r, float g, float b, float offset, float* out)
{
    const U32x4 byteMask = {0xFF, 0xFF, 0xFF, 0xFF};
    const F32x4 ones = {1, 1, 1, 1};
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const U32x4 p = JpegVector::load<U32x4>(pixels + x);
        const F32x4 red = __builtin_convertvector(reinterpret_cast<I32x4>((p >> 16) & byteMask), F32x4);
        const F32x4 green = __builtin_convertvector(reinterpret_cast<I32x4>((p >> 8) & byteMask), F32x4);
        const F32x4 blue = __builtin_convertvector(reinterpret_cast<I32x4>(p & byteMask), F32x4);
        JpegVector::store(out + x, red * (ones * r) + green * (ones * g) + blue * (ones * b) + ones * offset);
    }
    for (; x < width; ++x)
        out[x] = r * qRed(pixels[x]) + g * qGreen(pixels[x]) + b * qBlue(pixels[x]) + offset;
}

}  // namespace

// The Y row sums to 1 and its offset centres samples on zero for the DCT: white gives 127, black
// -128. The Cb and Cr rows each sum to 0, so any grey pixel gives 0.
const JpegSampler::ColourTransform JpegSampler::kTransforms[3] = {
    {0.299f, 0.587f, 0.114f, -128.0f},      // Y
    {-0.16874f, -0.33126f, 0.5f, 0.0f},     // Cb
    {0.5f, -0.41869f, -0.08131f, 0.0f}};    // Cr

void JpegSampler::RowSums::resize(int length)
{
    // The length is rounded up to whole groups of four, so transformRow's vector loop can read one
    // group past the width. For example, a length of 10 becomes 12.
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
    // Marks components already handled by an earlier sampler with the same factors.
    std::vector<bool> done(components.size(), false);
    for (std::size_t k = 0; k < components.size(); ++k) {
        if (done[k])
            continue;
        // With Y at 2 x 2 and Cb and Cr at 1 x 1, one sampler serves Y and a second serves Cb and
        // Cr together, so they share their row sums.
        JpegSampler sampler(image, components[k].h, components[k].v, hMax, vMax);
        for (std::size_t other = k; other < components.size(); ++other) {
            JpegComponent& component = components[other];
            if (component.h == components[k].h && component.v == components[k].v) {
                // The component's position chooses the Y, Cb or Cr transform; quantTable chooses
                // one of the two tables.
                sampler.addComponent(component, kTransforms[other], *tables[component.quantTable]);
                done[other] = true;
            }
        }
        // Runs only after every member is added, because one pass over the rows fills the
        // coefficients of all members.
        sampler.run();
    }
}

JpegSampler::JpegSampler(const QImage& image, int h, int v, int hMax, int vMax)
    : image_(image),
      columns_(image.width(), h, hMax),
      rows_(image.height(), v, vMax),
      width_(columns_.outputLength()),
      height_(rows_.outputLength()),
      blocksWide_((width_ + 7) / 8),
      blocksHigh_((height_ + 7) / 8)
{
    // Sized to the full image width because rows are summed before the column filter narrows them.
    sourceSums_.resize(image.width());
    if (!columns_.isIdentity())
        outputSums_.resize(width_);
}

void JpegSampler::addComponent(JpegComponent& component, const ColourTransform& transform,
                               const JpegQuantTable& table)
{
    component.width = width_;
    component.height = height_;
    component.blocksWide = blocksWide_;
    component.blocksHigh = blocksHigh_;
    // Sized in whole blocks and left unfilled: run() writes every block.
    component.coefficients.reset(new std::int16_t[component.blockCount() * 64]);
    // The member's strip holds eight sample rows of blocksWide_ * 8 floats each.
    members_.push_back({&component, &transform, &table,
                        std::vector<float>(static_cast<std::size_t>(blocksWide_) * 8 * 8)});
}

void JpegSampler::run()
{
    const int stride = blocksWide_ * 8;
    const bool onePixelPerSample = rows_.isIdentity() && columns_.isIdentity();
    alignas(16) float block[64];
    for (int blockRow = 0; blockRow < blocksHigh_; ++blockRow) {
        for (int r = 0; r < 8; ++r) {
            const int y = blockRow * 8 + r;
            const bool inside = y < height_;
            // Each output row is summed once and shared by all members.
            const RowSums* sums = inside && !onePixelPerSample ? &sumRow(y) : nullptr;
            for (Member& member : members_) {
                float* line = member.strip.data() + r * stride;
                if (!inside) {
                    // below the picture: repeat the last row
                    std::copy(line - stride, line, line);
                    continue;
                }
                const ColourTransform& t = *member.transform;
                if (sums)
                    transformRow(*sums, t, line);
                else
                    transformPixels(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), width_, t.r, t.g,
                                    t.b, t.offset, line);
                // right of the picture: repeat the last column
                std::fill(line + width_, line + stride, line[width_ - 1]);
            }
        }
        // After eight rows the strip holds one full row of blocks for every member.
        for (Member& member : members_) {
            std::int16_t* out = member.component->coefficients.get()
                                + static_cast<std::size_t>(blockRow) * blocksWide_ * 64;
            for (int blockColumn = 0; blockColumn < blocksWide_; ++blockColumn, out += 64) {
                for (int r = 0; r < 8; ++r) {
                    // two vector moves; std::copy became a library call here
                    const float* source = member.strip.data() + r * stride + blockColumn * 8;
                    JpegVector::store(block + r * 8, JpegVector::load<F32x4>(source));
                    JpegVector::store(block + r * 8 + 4, JpegVector::load<F32x4>(source + 4));
                }
                JpegDct::ForwardDct(block);
                quantise(block, *member.table, out);
            }
        }
    }
}

// The box-filtered R, G and B sums of one row of the components.
const JpegSampler::RowSums& JpegSampler::sumRow(int row)
{
    // sourceSums_ now holds the row-filtered sums at full image width.
    sumSourceRows(row);
    if (columns_.isIdentity())
        return sourceSums_;
    sumColumns();
    return outputSums_;
}

void JpegSampler::sumSourceRows(int row)
{
    bool first = true;
    for (const auto* tap = rows_.tapsBegin(row); tap != rows_.tapsEnd(row); ++tap, first = false)
        addSourceRow(reinterpret_cast<const QRgb*>(image_.constScanLine(tap->source)), image_.width(),
                     tap->weight, first, sourceSums_.red.data(), sourceSums_.green.data(),
                     sourceSums_.blue.data());
}

void JpegSampler::sumColumns()
{
    const std::int32_t* red = sourceSums_.red.data();
    const std::int32_t* green = sourceSums_.green.data();
    const std::int32_t* blue = sourceSums_.blue.data();
    const int ratio = columns_.wholeRatio();
    int x = 0;
    // Output x is the sum of pixels 2x and 2x + 1 for each x below width / 2. For an odd width
    // such as 7, outputs 0 to 2 are done here, and output 3 goes through the taps below, which
    // give twice pixel 6.
    if (ratio == 2) {
        // the usual case, kept free of inner loops
        for (const int whole = image_.width() / 2; x < whole; ++x) {
            outputSums_.red[x] = red[2 * x] + red[2 * x + 1];
            outputSums_.green[x] = green[2 * x] + green[2 * x + 1];
            outputSums_.blue[x] = blue[2 * x] + blue[2 * x + 1];
        }
    }
    // the rest (and fractional ratios) through the filter's taps
    for (; x < width_; ++x) {
        std::int32_t r = 0;
        std::int32_t g = 0;
        std::int32_t b = 0;
        for (const auto* tap = columns_.tapsBegin(x); tap != columns_.tapsEnd(x); ++tap) {
            r += tap->weight * red[tap->source];
            g += tap->weight * green[tap->source];
            b += tap->weight * blue[tap->source];
        }
        outputSums_.red[x] = r;
        outputSums_.green[x] = g;
        outputSums_.blue[x] = b;
    }
}

void JpegSampler::transformRow(const RowSums& sums, const ColourTransform& transform, float* out) const
{
    // Turns the weighted sums into averages. For example, a 2 x 2 whole ratio makes the two
    // divisors 2 and 2, so scale is 1/4. The offset is added after scaling and is not divided.
    const float scale = 1.0f / static_cast<float>(columns_.divisor() * rows_.divisor());
    const F32x4 ones = {1, 1, 1, 1};
    const F32x4 r = ones * (transform.r * scale);
    const F32x4 g = ones * (transform.g * scale);
    const F32x4 b = ones * (transform.b * scale);
    const F32x4 offset = ones * transform.offset;
    // rows of the strip are whole blocks long, so the last group of four fits
    for (int x = 0; x < width_; x += 4) {
        const F32x4 red = __builtin_convertvector(JpegVector::load<I32x4>(sums.red.data() + x), F32x4);
        const F32x4 green = __builtin_convertvector(JpegVector::load<I32x4>(sums.green.data() + x), F32x4);
        const F32x4 blue = __builtin_convertvector(JpegVector::load<I32x4>(sums.blue.data() + x), F32x4);
        JpegVector::store(out + x, r * red + g * green + b * blue + offset);
    }
}

// Scales by the table's multipliers, rounds halves to even and stores in
// zig-zag order.
void JpegSampler::quantise(const float* dctOutput, const JpegQuantTable& table, std::int16_t* coefficients)
{
    // Both the multipliers and the DCT output are in natural order, so they pair up lane by lane.
    const float* multipliers = table.multipliers().data();
    const auto& toNatural = JpegZigZag::toNatural();
    const F32x4 magic = F32x4{1, 1, 1, 1} * kRoundingMagic;
    alignas(16) std::int16_t rounded[64];
    for (int n = 0; n < 64; n += 4) {
        const F32x4 scaled = JpegVector::load<F32x4>(dctOutput + n) * JpegVector::load<F32x4>(multipliers + n);
        // Adding and removing the magic constant leaves a whole float, so the conversion to
        // integers truncates nothing.
        const I32x4 whole = __builtin_convertvector((scaled + magic) - magic, I32x4);
        for (int i = 0; i < 4; ++i)
            rounded[n + i] = static_cast<std::int16_t>(whole[i]);
    }
    // written in order: gathering is cheaper than scattering into fresh memory
    for (int i = 0; i < 64; ++i)
        coefficients[i] = rounded[toNatural[i]];
}

}  // namespace tiz
