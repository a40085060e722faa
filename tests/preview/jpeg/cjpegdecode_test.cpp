// Every file the encoder writes is checked by an independent decoder
// (libjpeg-turbo's djpeg) and compared with libjpeg-turbo's own encoder.

#include "jpegtestkit.h"
#include "preview/jpeg/cjpeg.h"

#include <gtest/gtest.h>

namespace tiz {
namespace {

struct Sampling
{
    const char* name;  // as cjpeg takes it; empty for grey
    int factors[6];
    const char* scanScript = nullptr;  // for cjpeg, where one scan cannot hold all
};

const Sampling kGrey = {"", {1, 1, 0, 0, 0, 0}};
const Sampling kFull = {"1x1,1x1,1x1", {1, 1, 1, 1, 1, 1}};
const Sampling kHalfWidth = {"2x1,1x1,1x1", {2, 1, 1, 1, 1, 1}};
const Sampling kQuarter = {"2x2,1x1,1x1", {2, 2, 1, 1, 1, 1}};

const Sampling kSamplings[] = {
    kGrey,
    kFull,
    kHalfWidth,
    {"1x2,1x1,1x1", {1, 2, 1, 1, 1, 1}},
    kQuarter,
    {"4x1,1x1,1x1", {4, 1, 1, 1, 1, 1}},
    {"4x2,1x1,1x1", {4, 2, 1, 1, 1, 1}},
    // 18 blocks per MCU: luminance gets a scan of its own
    {"4x4,1x1,1x1", {4, 4, 1, 1, 1, 1}, "0;\n1 2;\n"},
    {"2x2,2x1,1x1", {2, 2, 2, 1, 1, 1}},
};

QByteArray encode(const QImage& image, int quality, const Sampling& sampling)
{
    cJpeg encoder;
    const int* f = sampling.factors;
    EXPECT_FALSE(encoder.SetSamplingFrequencies(f[0], f[1], f[2], f[3], f[4], f[5]).has_value());
    encoder.setQuality(quality);
    EXPECT_EQ(encoder.SampleImage(image, image.width(), image.height(), 0, 0), cJpeg::SampleDone);
    QByteArray file;
    EXPECT_FALSE(encoder.Encode(file).has_value());
    return file;
}

bool isGrey(const Sampling& sampling)
{
    return sampling.name[0] == '\0';
}

// Grey samplings get a grey picture, so both encoders see the same content.
QImage pictureFor(const QImage& colour, const Sampling& sampling)
{
    if (!isGrey(sampling))
        return colour;
    return colour.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
}

// Decodes our file and libjpeg-turbo's, checks ours decodes cleanly at the
// right size and that its PSNR is at most 1 dB below libjpeg-turbo's.
void expectAsGoodAsLibjpeg(const QImage& image, int quality, const Sampling& sampling)
{
    const test::DecodedImage ours = test::djpeg(encode(image, quality, sampling));
    ASSERT_EQ(ours.exitCode, 0);
    EXPECT_EQ(ours.errors, QString());
    EXPECT_EQ(ours.width, image.width());
    EXPECT_EQ(ours.height, image.height());
    EXPECT_EQ(ours.channels, isGrey(sampling) ? 1 : 3);
    const test::DecodedImage theirs =
        test::djpeg(test::cjpeg(image, quality, sampling.name, sampling.scanScript));
    ASSERT_EQ(theirs.exitCode, 0);
    const double ourPsnr = test::psnr(image, ours);
    const double theirPsnr = test::psnr(image, theirs);
    EXPECT_GE(ourPsnr, theirPsnr - 1.0) << "ours " << ourPsnr << " dB, libjpeg-turbo " << theirPsnr << " dB";
}

TEST(CJpegDecode, OddSizesDecodeCleanlyUnderEverySampling)
{
    const QSize sizes[] = {{1, 1}, {17, 9}, {33, 17}, {9, 33}, {64, 48}};
    for (const Sampling& sampling : kSamplings) {
        for (QSize size : sizes) {
            SCOPED_TRACE(QStringLiteral("sampling '%1' %2x%3")
                             .arg(sampling.name)
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            expectAsGoodAsLibjpeg(pictureFor(test::photoLikeImage(size.width(), size.height()), sampling),
                                  90, sampling);
        }
    }
}

TEST(CJpegDecode, QualityKeepsUpWithLibjpegTurbo)
{
    const QImage photo = test::photoLikeImage(256, 192);
    const QImage page = test::renderedPage(620, 877);
    struct Case
    {
        const QImage* image;
        int quality;
        Sampling sampling;
    };
    const Case cases[] = {
        {&page, 90, kQuarter}, {&page, 75, kQuarter}, {&page, 90, kGrey},  {&page, 100, kFull},
        {&photo, 90, kQuarter}, {&photo, 50, kHalfWidth}, {&photo, 25, kFull}, {&photo, 5, kQuarter},
        {&photo, 90, kGrey},   {&photo, 75, kGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 quality %2 sampling '%3'")
                         .arg(c.image == &page ? "page" : "photo")
                         .arg(c.quality)
                         .arg(c.sampling.name)
                         .toStdString());
        expectAsGoodAsLibjpeg(pictureFor(*c.image, c.sampling), c.quality, c.sampling);
    }
}

TEST(CJpegDecode, EveryFFInTheCodedDataIsStuffed)
{
    for (const Sampling& sampling : {kQuarter, kGrey}) {
        const QByteArray file = encode(pictureFor(test::noiseImage(96, 80), sampling), 100, sampling);
        // one scan: its coded data runs from its header to the closing EOI
        const std::vector<test::JpegSegment> segments = test::readSegments(file);
        ASSERT_GE(segments.size(), 2u);
        const test::JpegSegment& scan = segments[segments.size() - 2];
        ASSERT_EQ(scan.marker, 0xDA);
        ASSERT_TRUE(file.endsWith("\xFF\xD9"));
        const QByteArray data = file.mid(scan.end, file.size() - 2 - scan.end);
        int ffBytes = 0;
        {
            for (qsizetype i = 0; i < data.size(); ++i) {
                if (static_cast<std::uint8_t>(data[i]) != 0xFF)
                    continue;
                ++ffBytes;
                ASSERT_LT(i + 1, data.size());
                EXPECT_EQ(data[i + 1], '\0') << "at " << i;
                ++i;
            }
        }
        EXPECT_GT(ffBytes, 10);  // the noise really produced some
        EXPECT_EQ(test::djpeg(file).errors, QString());
    }
}

}  // namespace
}  // namespace tiz
