/*
 * Encodes in two stages that share the object's state. SampleImage turns a rectangle of the image
 * into per-component coefficients, using the sampling and quantisation tables in force, and keeps
 * a copy of those tables. Encode then plans the scans from that stored result and computes Huffman
 * tables optimised for them. It writes the markers, the JFIF header, any comment, the quantisation
 * tables, the frame header, the Huffman tables in use and the scan data into one buffer. Changing
 * quality or sampling after a sample affects only the next SampleImage.
 */
#include "preview/jpeg/cjpeg.h"

#include "preview/jpeg/jpegsampler.h"
#include "preview/jpeg/jpegscanplan.h"
#include "preview/jpeg/jpegscanwriter.h"
#include "preview/jpeg/jpegsegmentwriter.h"
#include "preview/jpeg/jpegtableoptimizer.h"

#include <QFileInfo>
#include <QSaveFile>

#include <new>

namespace tiz {

namespace {

constexpr int kMaxFactor = 4;
constexpr int kMaxDimension = 65535;  // the frame header's 16-bit fields

bool validFactor(int factor)
{
    return factor >= 1 && factor <= kMaxFactor;
}

}  // namespace

cJpeg::cJpeg()
    : tables_{JpegQuantTable::luminance(), JpegQuantTable::chrominance()},
      sampledTables_(tables_)
{
    // Sampling must be in place before the first SampleImage; the default is 2 x 2 luminance with
    // 1 x 1 chroma, and quality 75 scales both tables.
    SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
    setQuality(75);
}

void cJpeg::setQuality(int quality)
{
    // An out-of-range quality changes nothing: neither the stored value nor the tables.
    if (quality < 1 || quality > 100)
        return;
    quality_ = quality;
    // An image already sampled keeps the copy of the tables taken when it was sampled.
    for (JpegQuantTable& table : tables_)
        table.scale(quality);
}

std::optional<JpegError> cJpeg::setComment(const QString& comment)
{
    // Counted in QString characters; each becomes one byte in the file.
    if (comment.size() > kMaxCommentLength)
        return JpegError{1, QStringLiteral("Illegal Comment Length")};
    comment_ = comment;
    return std::nullopt;
}

std::optional<JpegError> cJpeg::SetSamplingFrequencies(int h1, int v1, int h2, int v2, int h3, int v3)
{
    const JpegError invalid{1, QStringLiteral("Invalid Sampling Value")};
    // The luminance factors are checked first, so an invalid h1 or v1 fails even for a grey image.
    if (!validFactor(h1) || !validFactor(v1))
        return invalid;
    // For example, (2, 2, 0, 0, 0, 0) gives one component at 1 x 1; the luminance factors given
    // are dropped.
    if (h2 == 0 && v2 == 0 && h3 == 0 && v3 == 0) {
        sampling_ = {{1, 1}};
        return std::nullopt;
    }
    // Otherwise all four chroma factors must be 1..4; a mix of zero and non-zero factors fails.
    for (int factor : {h2, v2, h3, v3})
        if (!validFactor(factor))
            return invalid;
    sampling_ = {{h1, v1}, {h2, v2}, {h3, v3}};
    return std::nullopt;
}

int cJpeg::SampleImage(const QImage& image, int width, int height, int srcLeft, int srcTop)
{
    // Cleared first, so a failed sample leaves nothing for Encode to write.
    components_.clear();
    width_ = height_ = 0;
    if (width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
        return SampleFailed;
    const QRect rectangle(srcLeft, srcTop, width, height);
    // Copies only when the rectangle differs from the whole image.
    QImage source = rectangle == image.rect() ? image : image.copy(rectangle);
    source = source.convertToFormat(QImage::Format_RGB32);
    // A null image after conversion fails the sample.
    if (source.isNull())
        return SampleFailed;

    for (std::size_t k = 0; k < sampling_.size(); ++k) {
        JpegComponent component;
        component.identifier = static_cast<int>(k) + 1;
        component.h = sampling_[k].h;
        component.v = sampling_[k].v;
        // Identifiers start at 1; the first component uses quantisation table 0 and the others
        // table 1.
        component.quantTable = k == 0 ? 0 : 1;
        components_.push_back(std::move(component));
    }
    const JpegQuantTable* tables[2] = {&tables_[0], &tables_[1]};
    try {
        JpegSampler::SampleComponents(source, components_, tables);
    } catch (const std::bad_alloc&) {
        // no room for the coefficients of so large a picture
        components_.clear();
        return SampleFailed;
    }
    // Committed only after sampling succeeded, so the size and tables match the components just
    // made.
    sampledTables_ = tables_;
    width_ = width;
    height_ = height;
    return SampleDone;
}

std::optional<JpegError> cJpeg::Encode(QByteArray& file) const
{
    if (components_.empty())
        return JpegError{1, QStringLiteral("No image has been sampled")};
    // One scan plan feeds both the table optimiser and the scan writer, so both see the same
    // scans.
    const std::vector<std::vector<int>> scans = JpegScanPlan::scans(components_);
    JpegTableOptimizer tables(components_, scans, width_, height_);
    if (auto error = tables.OptimizeTables())
        return error;

    const QByteArray comment = comment_.toLatin1();
    JpegOutputBuffer out;
    // The buffer is reserved from the coded size plus 30 %, plus 1000 bytes and the comment; e.g.
    // a coded size of 50000 reserves 66000 plus the comment.
    out.reserve(tables.codedSize() * 13 / 10 + 1000 + comment.size());
    JpegSegmentWriter segments(out);
    segments.writeStartOfImage();
    segments.writeJfifHeader();
    if (!comment.isEmpty())
        segments.writeComment(comment);
    // A grey image has one component and needs only table 0; a colour image writes table 1 as
    // well.
    const bool colour = components_.size() > 1;
    segments.writeQuantTable(0, sampledTables_[0]);
    if (colour)
        segments.writeQuantTable(1, sampledTables_[1]);
    segments.writeFrameHeader(width_, height_, components_);
    // Only the DC and AC tables the optimiser marks as used are written, at most four of each.
    for (int table = 0; table < 4; ++table) {
        if (tables.dcUsed(table))
            segments.writeHuffmanTable(0, table, tables.dcTable(table));
        if (tables.acUsed(table))
            segments.writeHuffmanTable(1, table, tables.acTable(table));
    }
    JpegScanWriter(components_, scans, width_, height_, tables).WriteScans(out);
    segments.writeEndOfImage();
    file = out.take();
    return std::nullopt;
}

int cJpeg::SaveFile(const QString& fileName, JpegError* error) const
{
    if (fileName.isEmpty())
        return SaveNoFileName;
    // An existing file is never replaced; this check runs before any encoding and leaves error
    // untouched.
    if (QFileInfo::exists(fileName))
        return SaveFileExists;
    QByteArray bytes;
    if (auto failure = Encode(bytes)) {
        // The encoder's reason is copied only when the caller passed an error pointer.
        if (error)
            *error = *failure;
        return SaveFailed;
    }
    // Written beside the target and renamed, so a failure leaves no half file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = JpegError{1, QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString())};
        return SaveFailed;
    }
    return SaveWritten;
}

}  // namespace tiz
