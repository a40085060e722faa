#pragma once
// Shared helpers of the JPEG tests: test pictures, a marker-segment reader,
// and the libjpeg-turbo command-line tools as independent peers.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tiz::test {

// A photograph-like picture: smooth colour gradients, rings, edges and a
// little fixed noise, the same on every run.
inline QImage photoLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>((seed >> 24) % 13) - 6;
            const double ring = 60.0 * std::sin(std::hypot(x - width / 3.0, y - height / 2.0) / 6.0);
            const int r = std::clamp(static_cast<int>(255.0 * x / std::max(1, width - 1) + noise), 0, 255);
            const int g = std::clamp(static_cast<int>(128 + ring + noise), 0, 255);
            const int b = (x / 11 + y / 7) % 2 == 0 ? 40 + noise + 6 : 210 + noise - 6;
            line[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// White noise: gives entropy-coded data full of 0xFF bytes.
inline QImage noiseImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 987654321;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = qRgb(seed >> 24, (seed >> 16) & 0xFF, (seed >> 8) & 0xFF);
        }
    }
    return image;
}

// A printed page: black text and rules on white, a coloured box and a logo-like
// gradient, as the preview renders documents.
inline QImage renderedPage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int margin = width / 12;
    QLinearGradient gradient(margin, margin, margin + width / 4, margin + height / 12);
    gradient.setColorAt(0, QColor(20, 60, 160));
    gradient.setColorAt(1, QColor(200, 40, 40));
    painter.fillRect(QRect(margin, margin, width / 4, height / 12), gradient);
    QFont font;
    font.setPixelSize(std::max(6, height / 110));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int lineHeight = font.pixelSize() * 3 / 2;
    int line = 0;
    for (int y = margin + height / 8; y < height - margin; y += lineHeight, ++line) {
        if (line % 12 == 0) {
            painter.fillRect(QRect(margin, y, width - 2 * margin, lineHeight), QColor(225, 235, 250));
            painter.drawLine(margin, y + lineHeight, width - margin, y + lineHeight);
        }
        painter.drawText(margin, y + font.pixelSize(),
                         QStringLiteral("%1  Item %2 widget assembly, blue  %3 pcs  %4.%5 EUR")
                             .arg(line + 1)
                             .arg(1000 + line * 37)
                             .arg(line % 9 + 1)
                             .arg(line * 13 % 500)
                             .arg(line * 7 % 100, 2, 10, QLatin1Char('0')));
    }
    painter.end();
    return image;
}

// One marker segment of a JPEG stream; for SOS, `entropy` holds the coded
// data that follows it, up to the next marker.
struct JpegSegment
{
    int marker = 0;
    QByteArray payload;  // without the length field
    qsizetype end = 0;   // offset just past the segment (for SOS: where its coded data starts)
    QByteArray entropy;
};

inline std::vector<JpegSegment> readSegments(const QByteArray& file)
{
    std::vector<JpegSegment> segments;
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(file.at(i)); };
    qsizetype pos = 0;
    while (pos + 1 < file.size()) {
        if (byte(pos) != 0xFF)
            return {};  // not at a marker: the stream is broken
        JpegSegment segment;
        segment.marker = byte(pos + 1);
        pos += 2;
        if (segment.marker == 0xD8 || segment.marker == 0xD9) {
            segments.push_back(segment);
            continue;
        }
        if (pos + 2 > file.size())
            return {};
        const int length = byte(pos) * 256 + byte(pos + 1);
        segment.payload = file.mid(pos + 2, length - 2);
        pos += length;
        segment.end = pos;
        if (segment.marker == 0xDA) {
            qsizetype end = pos;
            while (end + 1 < file.size() && !(byte(end) == 0xFF && byte(end + 1) != 0x00))
                end += byte(end) == 0xFF ? 2 : 1;
            segment.entropy = file.mid(pos, end - pos);
            pos = end;
        }
        segments.push_back(segment);
    }
    return segments;
}

inline std::vector<int> markersOf(const QByteArray& file)
{
    std::vector<int> markers;
    for (const JpegSegment& segment : readSegments(file))
        markers.push_back(segment.marker);
    return markers;
}

// A decoded picture from djpeg (PPM or PGM).
struct DecodedImage
{
    int width = 0;
    int height = 0;
    int channels = 0;
    QByteArray pixels;
    QString errors;  // djpeg's standard error: warnings land here
    int exitCode = -1;
};

inline QByteArray runTool(const QString& program, const QStringList& arguments, const QByteArray& input,
                          QString* errors, int* exitCode)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

inline DecodedImage parsePnm(const QByteArray& data)
{
    DecodedImage image;
    qsizetype pos = 0;
    QList<QByteArray> fields;
    while (fields.size() < 4 && pos < data.size()) {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data.at(pos))))
            ++pos;
        const qsizetype start = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data.at(pos))))
            ++pos;
        fields.append(data.mid(start, pos - start));
    }
    if (fields.size() < 4 || (fields[0] != "P6" && fields[0] != "P5"))
        return image;
    image.channels = fields[0] == "P6" ? 3 : 1;
    image.width = fields[1].toInt();
    image.height = fields[2].toInt();
    image.pixels = data.mid(pos + 1);
    return image;
}

inline DecodedImage djpeg(const QByteArray& jpeg)
{
    QString errors;
    int exitCode = -1;
    const QByteArray output = runTool(QStringLiteral("djpeg"), {QStringLiteral("-pnm")}, jpeg, &errors, &exitCode);
    DecodedImage image = parsePnm(output);
    image.errors = errors;
    image.exitCode = exitCode;
    return image;
}

inline QByteArray toPnm(const QImage& image, bool grey)
{
    QByteArray data = QStringLiteral("%1\n%2 %3\n255\n")
                          .arg(grey ? "P5" : "P6")
                          .arg(image.width())
                          .arg(image.height())
                          .toLatin1();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (grey) {
                data.append(static_cast<char>(qGreen(p)));
            } else {
                data.append(static_cast<char>(qRed(p)));
                data.append(static_cast<char>(qGreen(p)));
                data.append(static_cast<char>(qBlue(p)));
            }
        }
    }
    return data;
}

// libjpeg-turbo's own encoder on the same picture; `sampling` as cjpeg takes
// it ("2x2,1x1,1x1"), empty for a grey image. `scanScript` splits the scans
// where the sampling has too many blocks for one interleaved scan.
inline QByteArray cjpeg(const QImage& image, int quality, const QString& sampling,
                        const QByteArray& scanScript = {})
{
    QStringList arguments{QStringLiteral("-quality"), QString::number(quality)};
    if (sampling.isEmpty())
        arguments << QStringLiteral("-grayscale");
    else
        arguments << QStringLiteral("-sample") << sampling;
    QTemporaryFile script;
    if (!scanScript.isEmpty() && script.open()) {
        script.write(scanScript);
        script.flush();
        arguments << QStringLiteral("-scans") << script.fileName();
    }
    return runTool(QStringLiteral("cjpeg"), arguments, toPnm(image, sampling.isEmpty()), nullptr, nullptr);
}

// Peak signal-to-noise ratio of a decoded picture against the original, over
// all channels (a grey decode is compared with the original's green, which
// equals every channel of a grey original).
inline double psnr(const QImage& original, const DecodedImage& decoded)
{
    double squares = 0;
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(decoded.pixels.constData());
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            const QRgb p = original.pixel(x, y);
            const int expected[3] = {qRed(p), qGreen(p), qBlue(p)};
            const std::uint8_t* got = pixels + (static_cast<qsizetype>(y) * decoded.width + x) * decoded.channels;
            for (int c = 0; c < decoded.channels; ++c) {
                const double d = got[c] - expected[decoded.channels == 1 ? 1 : c];
                squares += d * d;
            }
        }
    }
    const double mse = squares / (static_cast<double>(original.width()) * original.height() * decoded.channels);
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The zig-zag order walked diagonal by diagonal, as the standard draws it:
// natural position (row * 8 + column) of each zig-zag index.
inline std::vector<int> textbookZigZag()
{
    std::vector<int> order;
    for (int diagonal = 0; diagonal < 15; ++diagonal) {
        const int first = std::max(0, diagonal - 7);
        const int last = std::min(diagonal, 7);
        // Even diagonals run up and to the right, odd ones down and to the left.
        for (int step = 0; step <= last - first; ++step) {
            const int row = diagonal % 2 == 0 ? last - step : first + step;
            order.push_back(row * 8 + (diagonal - row));
        }
    }
    return order;
}

}  // namespace tiz::test
