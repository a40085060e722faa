// The layout of the files the encoder writes, its settings and SaveFile.

#include "jpegtestkit.h"
#include "preview/jpeg/cjpeg.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tiz {
namespace {

// These are the second bytes of the standard JPEG markers; in the file each one follows a 0xFF
// byte. Only these markers are checked by the tests below.
enum Marker {
    SOF0 = 0xC0,
    DHT = 0xC4,
    SOI = 0xD8,
    EOI = 0xD9,
    SOS = 0xDA,
    DQT = 0xDB,
    APP0 = 0xE0,
    COM = 0xFE,
};

// Samples the whole image at its origin and encodes it into a fresh array. Setters and Encode
// report success as an empty optional, and the EXPECTs record a failure in the calling test
// without stopping it.
QByteArray encoded(cJpeg& encoder, const QImage& image)
{
    EXPECT_EQ(encoder.SampleImage(image, image.width(), image.height(), 0, 0), cJpeg::SampleDone);
    QByteArray file;
    EXPECT_FALSE(encoder.Encode(file).has_value());
    return file;
}

// Keeps the segments that test::readSegments finds with this marker, in file order, so a test can
// take the first one or count repeats such as the two DQT tables.
std::vector<test::JpegSegment> segmentsWithMarker(const QByteArray& file, int marker)
{
    std::vector<test::JpegSegment> found;
    for (const test::JpegSegment& segment : test::readSegments(file))
        if (segment.marker == marker)
            found.push_back(segment);
    return found;
}

// Lets byte literals above 0x7F be written as plain ints; the cast keeps each value's low eight
// bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(static_cast<char>(value));
    return result;
}

// A COM segment appears right after APP0 only when the comment is not empty. Zero chroma factors
// write one DQT and two DHT. With 4x4 luminance the luminance gets a scan of its own, which gives
// two SOS segments.
TEST(CJpeg, WritesTheSegmentsInOrder)
{
    const QImage image = test::photoLikeImage(40, 24);
    const struct
    {
        const char* name;
        int factors[6];
        QString comment;
        std::vector<int> markers;
    } cases[] = {
        {"colour", {2, 2, 1, 1, 1, 1}, {}, {SOI, APP0, DQT, DQT, SOF0, DHT, DHT, DHT, DHT, SOS, EOI}},
        {"colour with comment", {2, 2, 1, 1, 1, 1}, "made here", {SOI, APP0, COM, DQT, DQT, SOF0, DHT, DHT, DHT, DHT, SOS, EOI}},
        {"grey: one table set", {1, 1, 0, 0, 0, 0}, {}, {SOI, APP0, DQT, SOF0, DHT, DHT, SOS, EOI}},
        {"luminance in its own scan", {4, 4, 1, 1, 1, 1}, {}, {SOI, APP0, DQT, DQT, SOF0, DHT, DHT, DHT, DHT, SOS, SOS, EOI}},
    };
    for (const auto& c : cases) {
        cJpeg encoder;
        const int* f = c.factors;
        // ASSERT stops the test if a case's settings are refused, because the markers compared
        // after that would not match the case's settings.
        ASSERT_FALSE(encoder.SetSamplingFrequencies(f[0], f[1], f[2], f[3], f[4], f[5]).has_value());
        ASSERT_FALSE(encoder.setComment(c.comment).has_value());
        EXPECT_EQ(test::markersOf(encoded(encoder, image)), c.markers) << c.name;
    }
}

TEST(CJpeg, HeaderSegmentsCarryTheFrameAndTables)
{
    cJpeg encoder;
    encoder.setQuality(90);
    const QByteArray file = encoded(encoder, test::photoLikeImage(300, 200));

    // APP0's length field is 16, which is the 14 payload bytes checked below plus the two length
    // bytes themselves.
    EXPECT_TRUE(file.startsWith(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16})));
    EXPECT_EQ(segmentsWithMarker(file, APP0).at(0).payload, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

    // Each DQT payload is 65 bytes: a table-number byte (0, then 1) followed by 64 values that
    // must equal encoder.quantTable(number).values() after encoding.
    const auto tables = segmentsWithMarker(file, DQT);
    ASSERT_EQ(tables.size(), 2u);
    for (int number = 0; number < 2; ++number) {
        const QByteArray& payload = tables[number].payload;
        ASSERT_EQ(payload.size(), 65);
        EXPECT_EQ(payload[0], number);
        const auto& values = encoder.quantTable(number).values();
        EXPECT_EQ(payload.mid(1), QByteArray(reinterpret_cast<const char*>(values.data()), 64));
    }
    // Table values taken from the encoder would still match if the quality scaling changed, so the
    // start of table 0 is also pinned byte for byte.
    EXPECT_TRUE(tables[0].payload.startsWith(bytes({0, 4, 3, 3, 3, 3, 2, 4, 3, 3, 3, 4, 4, 4, 4, 5, 8})));

    // The frame header is pinned byte for byte for this 300x200 three-component image under the
    // encoder's default sampling.
    EXPECT_EQ(segmentsWithMarker(file, SOF0).at(0).payload,
              bytes({8, 0, 200, 1, 44, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));

    std::vector<int> huffmanTables;
    // The first payload byte, read unsigned, records the order in which the four Huffman tables
    // are written.
    for (const test::JpegSegment& segment : segmentsWithMarker(file, DHT))
        huffmanTables.push_back(static_cast<std::uint8_t>(segment.payload[0]));
    EXPECT_EQ(huffmanTables, (std::vector<int>{0x00, 0x10, 0x01, 0x11}));

    EXPECT_EQ(segmentsWithMarker(file, SOS).at(0).payload, bytes({3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));
    EXPECT_TRUE(file.endsWith(bytes({0xFF, 0xD9})));
}

// Characters with a Latin-1 code keep that code as one byte (ä becomes 0xE4); others, such as the
// euro sign, become '?'. Comment() still returns the text as it was given.
TEST(CJpeg, CommentIsOneSegmentOfOneBytePerCharacter)
{
    const QImage image = test::photoLikeImage(16, 16);
    const struct
    {
        QString comment;
        QByteArray written;
    } cases[] = {
        {QString(300, QLatin1Char('c')), QByteArray(300, 'c')},
        {QStringLiteral("Preis 5 \u00e4 \u20ac"), QByteArray("Preis 5 \xe4 ?")},
        {QString(cJpeg::kMaxCommentLength, QLatin1Char('x')), QByteArray(cJpeg::kMaxCommentLength, 'x')},
    };
    for (const auto& c : cases) {
        cJpeg encoder;
        ASSERT_FALSE(encoder.setComment(c.comment).has_value());
        EXPECT_EQ(encoder.Comment(), c.comment);
        const QByteArray file = encoded(encoder, image);
        const auto comments = segmentsWithMarker(file, COM);
        ASSERT_EQ(comments.size(), 1u);
        EXPECT_EQ(comments[0].payload, c.written);
        // the length field, high byte first, counts itself
        const qsizetype at = file.indexOf(bytes({0xFF, 0xFE}));
        // For the 300-character case the field holds 302, written as the bytes 1 and 46.
        EXPECT_EQ(static_cast<std::uint8_t>(file[at + 2]) * 256 + static_cast<std::uint8_t>(file[at + 3]),
                  c.written.size() + 2);
        // The longest allowed comment, and every other case, must also decode in djpeg with no
        // error output.
        EXPECT_EQ(test::djpeg(file).errors, QString());
    }
}

// A comment that the 16-bit length field cannot count is refused, not wrapped.
TEST(CJpeg, OverlongCommentIsRefused)
{
    // Every refused length leaves the previous comment in place. This holds from one past
    // kMaxCommentLength up to 70000, beyond what 16 bits can count, and each refusal is error 1
    // with a fixed description.
    cJpeg encoder;
    ASSERT_FALSE(encoder.setComment(QStringLiteral("kept")).has_value());
    for (qsizetype length : {qsizetype{cJpeg::kMaxCommentLength + 1}, qsizetype{65535}, qsizetype{70000}}) {
        const std::optional<JpegError> error = encoder.setComment(QString(length, QLatin1Char('x')));
        ASSERT_TRUE(error.has_value()) << length;
        EXPECT_EQ(error->number, 1);
        EXPECT_EQ(error->description, "Illegal Comment Length");
        EXPECT_EQ(encoder.Comment(), "kept");
    }
}

// Luminance factors of 0 and 5 are refused and 3 is accepted. Chroma factors are accepted either
// all zero (grey) or all nonzero. A single zero, as in {2,2,1,1,1,0} or {2,2,0,0,1,1}, is refused,
// and so is -1.
TEST(CJpeg, SamplingFactorsAreChecked)
{
    const struct
    {
        int factors[6];
        bool valid;
    } cases[] = {
        {{2, 2, 1, 1, 1, 1}, true},  {{4, 4, 4, 4, 4, 4}, true},  {{1, 1, 0, 0, 0, 0}, true},
        {{3, 1, 0, 0, 0, 0}, true},  {{0, 1, 1, 1, 1, 1}, false}, {{1, 5, 1, 1, 1, 1}, false},
        {{2, 2, 1, 1, 1, 0}, false}, {{2, 2, 0, 0, 1, 1}, false}, {{0, 0, 0, 0, 0, 0}, false},
        {{2, 2, -1, 1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        cJpeg encoder;
        const int* f = c.factors;
        const std::optional<JpegError> error = encoder.SetSamplingFrequencies(f[0], f[1], f[2], f[3], f[4], f[5]);
        EXPECT_EQ(!error.has_value(), c.valid) << f[0] << f[1] << f[2] << f[3] << f[4] << f[5];
        if (error) {
            EXPECT_EQ(error->number, 1);
            EXPECT_EQ(error->description, "Invalid Sampling Value");
        }
    }
}

TEST(CJpeg, RefusedSamplingKeepsThePreviousOne)
{
    cJpeg encoder;
    // The grey setting is accepted, then a setting with a chroma factor of 9 is refused. The frame
    // header then shows a single component, so the grey setting stayed in effect.
    ASSERT_FALSE(encoder.SetSamplingFrequencies(1, 1, 0, 0, 0, 0).has_value());
    ASSERT_TRUE(encoder.SetSamplingFrequencies(2, 2, 1, 1, 9, 1).has_value());
    const QByteArray file = encoded(encoder, test::photoLikeImage(8, 8));
    EXPECT_EQ(segmentsWithMarker(file, SOF0).at(0).payload, bytes({8, 0, 8, 0, 8, 1, 1, 0x11, 0}));
}

// SampleImage takes a width by height rectangle whose top-left corner is at the given x and y.
// Encoding a copy of that rectangle from its origin must give the same bytes as sampling the
// rectangle in place.
TEST(CJpeg, SamplesTheGivenRectangle)
{
    const QImage image = test::photoLikeImage(64, 48);
    cJpeg whole;
    ASSERT_EQ(whole.SampleImage(image.copy(10, 5, 30, 20), 30, 20, 0, 0), cJpeg::SampleDone);
    cJpeg part;
    ASSERT_EQ(part.SampleImage(image, 30, 20, 10, 5), cJpeg::SampleDone);
    QByteArray wholeFile;
    QByteArray partFile;
    ASSERT_FALSE(whole.Encode(wholeFile));
    ASSERT_FALSE(part.Encode(partFile));
    EXPECT_EQ(partFile, wholeFile);
    EXPECT_EQ(test::djpeg(partFile).width, 30);

    // Zero or negative sizes, and a width of 70000, fail to sample. Encode then reports an error
    // because nothing was sampled. A null image fails even at a valid size.
    for (QSize size : {QSize(0, 5), QSize(5, 0), QSize(-1, 4), QSize(70000, 2)}) {
        cJpeg encoder;
        EXPECT_EQ(encoder.SampleImage(image, size.width(), size.height(), 0, 0), cJpeg::SampleFailed);
        QByteArray file;
        EXPECT_TRUE(encoder.Encode(file).has_value());
    }
    cJpeg nothing;
    EXPECT_EQ(nothing.SampleImage(QImage(), 8, 8, 0, 0), cJpeg::SampleFailed);
}

// An 8x8 white image is sampled as a 16x16 rectangle at (4,4), so output (x,y) reads source
// (x+4,y+4). Output (1,1) reads (5,5), which is white; output (14,14) reads (18,18), which lies
// outside the image and must be black. Grey sampling gives one byte per pixel, and quality 100
// keeps the error within 5.
TEST(CJpeg, RectangleBeyondTheImageIsBlackThere)
{
    QImage white(8, 8, QImage::Format_RGB32);
    white.fill(Qt::white);
    cJpeg encoder;
    encoder.setQuality(100);
    ASSERT_FALSE(encoder.SetSamplingFrequencies(1, 1, 0, 0, 0, 0).has_value());
    ASSERT_EQ(encoder.SampleImage(white, 16, 16, 4, 4), cJpeg::SampleDone);
    QByteArray file;
    ASSERT_FALSE(encoder.Encode(file));
    const test::DecodedImage decoded = test::djpeg(file);
    ASSERT_EQ(decoded.width, 16);
    const auto pixel = [&](int x, int y) { return static_cast<std::uint8_t>(decoded.pixels[y * 16 + x]); };
    EXPECT_GE(pixel(1, 1), 250);
    EXPECT_LE(pixel(14, 14), 5);
}

// The tables written are the ones the coefficients were quantised with,
// even when the quality changes between sampling and saving.
TEST(CJpeg, QualityChangedAfterSamplingDoesNotCorruptTheFile)
{
    const QImage image = test::photoLikeImage(32, 32);
    cJpeg first;
    first.setQuality(90);
    // The expected bytes come from an encoder that stayed at quality 90 throughout.
    const QByteArray expected = encoded(first, image);
    cJpeg second;
    second.setQuality(90);
    ASSERT_EQ(second.SampleImage(image, 32, 32, 0, 0), cJpeg::SampleDone);
    second.setQuality(10);
    QByteArray file;
    ASSERT_FALSE(second.Encode(file));
    EXPECT_EQ(file, expected);
}

TEST(CJpeg, SaveFileWritesOnlyNewFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    cJpeg encoder;
    JpegError error;
    // Saving before anything is sampled fails, fills in a description and leaves no file behind.
    EXPECT_EQ(encoder.SaveFile(folder.filePath("unsampled.jpg"), &error), cJpeg::SaveFailed);
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath("unsampled.jpg")));

    // This samples and encodes the same encoder, so the saves below have data to write. The file
    // written must hold exactly the bytes Encode returned.
    const QByteArray expected = encoded(encoder, test::photoLikeImage(20, 12));
    EXPECT_EQ(encoder.SaveFile(QString()), cJpeg::SaveNoFileName);

    const QString path = folder.filePath("page.jpg");
    ASSERT_EQ(encoder.SaveFile(path), cJpeg::SaveWritten);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);

    QFile existing(folder.filePath("existing.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // A file that already exists is reported as existing, and its contents are left as they were.
    EXPECT_EQ(encoder.SaveFile(existing.fileName()), cJpeg::SaveFileExists);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "keep me");

    // The error is cleared so the check below sees only this call's description, which must name
    // the path that could not be written.
    error = {};
    EXPECT_EQ(encoder.SaveFile(folder.filePath("missing/folder/page.jpg"), &error), cJpeg::SaveFailed);
    EXPECT_TRUE(error.description.contains("missing/folder/page.jpg"));
}

}  // namespace
}  // namespace tiz
