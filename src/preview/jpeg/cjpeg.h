#pragma once

#include "preview/jpeg/jpegcomponent.h"
#include "preview/jpeg/jpegerror.h"
#include "preview/jpeg/jpegquanttable.h"
#include "preview/jpeg/jpegsegmentwriter.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tiz {

// Baseline JPEG encoder writing JFIF files with Huffman tables optimised for
// each image. Set the quality and sampling, sample an image once, then save.
class cJpeg
{
public:
    enum SaveResult {
        SaveWritten = 0,
        SaveNoFileName = 1,
        SaveFileExists = 2,  // nothing written
        SaveFailed = 3,      // the error says why; nothing written
    };
    enum SampleResult {
        SampleDone = 0,
        SampleFailed = 1,  // empty or oversized rectangle, or no memory for it
    };

    // A COM segment holds at most this many characters.
    static constexpr int kMaxCommentLength = JpegSegmentWriter::kMaxCommentBytes;

    cJpeg();

    int Quality() const { return quality_; }
    // Values outside 1..100 are ignored; a valid one rebuilds both tables.
    void setQuality(int quality);

    const QString& Comment() const { return comment_; }
    // Written as one byte per character (Latin-1; others become '?').
    std::optional<JpegError> setComment(const QString& comment);

    // Factors 1..4 each; all of H2, V2, H3, V3 zero means a grey image.
    std::optional<JpegError> SetSamplingFrequencies(int h1, int v1, int h2, int v2, int h3, int v3);

    // Samples the width x height rectangle of `image` at (srcLeft, srcTop)
    // with the sampling and quality in force; parts outside the image are black.
    int SampleImage(const QImage& image, int width, int height, int srcLeft, int srcTop);

    // The whole file of the sampled image.
    std::optional<JpegError> Encode(QByteArray& file) const;
    // Writes the file unless one of that name exists.
    int SaveFile(const QString& fileName, JpegError* error = nullptr) const;

    // Table 0 luminance, 1 chrominance, as the quality made them.
    const JpegQuantTable& quantTable(int number) const { return tables_[number]; }

private:
    struct Sampling
    {
        int h;
        int v;
    };

    int quality_ = 75;
    QString comment_;
    std::vector<Sampling> sampling_;
    std::array<JpegQuantTable, 2> tables_;

    // What SampleImage produced, with the tables it quantised with.
    std::vector<JpegComponent> components_;
    std::array<JpegQuantTable, 2> sampledTables_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tiz
