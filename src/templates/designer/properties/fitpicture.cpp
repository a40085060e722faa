/*
 * Fits a picture file into an image element's box. naturalPictureSize reads the file once to tell
 * a Windows metafile, rendered through SVG, from a raster image read by QImageReader, and it gives
 * the picture's size in twips. FitPicture checks the path, then scales that size by the larger of
 * its two ratios to the inner box, so the picture touches the box edges one way and is centred the
 * other way.
 */
#include "templates/designer/properties/fitpicture.h"

#include "platform/print/wmfconverter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <cmath>

namespace tiz::templates {

namespace fitpicture_detail {

constexpr double kTwipsPerInch = 1440;
constexpr double kInchesPerMetre = 1 / 0.0254;
constexpr double kScreenDpi = 96;
// Twips taken off each dimension of the box: half on each side.
constexpr double kMargin = 100;

// Twips per pixel of one direction: the image's own resolution, unless it
// carries only the default every image starts with.
double twipsPerPixel(int dotsPerMetre, int defaultDotsPerMetre)
{
    // A resolution equal to a fresh image's default is treated as unset, giving 1440 / 96 = 15
    // twips per pixel.
    if (dotsPerMetre <= 0 || dotsPerMetre == defaultDotsPerMetre)
        return kTwipsPerInch / kScreenDpi;
    // For example, 11811 dots per metre is about 300 dpi, which gives 1440 / 300 = 4.8 twips per
    // pixel.
    return kTwipsPerInch / (dotsPerMetre / kInchesPerMetre);
}

}  // namespace fitpicture_detail

std::optional<QSizeF> naturalPictureSize(const QString &path)
{
    using namespace fitpicture_detail;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A metafile is sized by its rendered default size at 96 dpi and, unlike a raster image, is
    // not rounded to whole twips.
    if (print::WmfConverter::isMetafile(bytes)) {
        QSvgRenderer drawing(print::WmfConverter::toSvg(bytes));
        if (!drawing.isValid() || drawing.defaultSize().isEmpty())
            return std::nullopt;
        return QSizeF(drawing.defaultSize()) * (kTwipsPerInch / kScreenDpi);
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // This image is built only to learn the default resolution that images carry.
    const QImage fresh(1, 1, QImage::Format_RGB32);
    // Whole twips: a resolution stored in dots per metre is seldom exact.
    return QSizeF(std::round(image.width() * twipsPerPixel(image.dotsPerMeterX(), fresh.dotsPerMeterX())),
                  std::round(image.height() * twipsPerPixel(image.dotsPerMeterY(), fresh.dotsPerMeterY())));
}

std::optional<FittedPicture> FitPicture(const QString &path, double boxHeight, double boxWidth)
{
    using namespace fitpicture_detail;
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    const std::optional<QSizeF> natural = naturalPictureSize(path);
    if (!natural || natural->isEmpty())
        return std::nullopt;
    const double innerHeight = boxHeight - kMargin;
    const double innerWidth = boxWidth - kMargin;
    // The negated tests also reject NaN, as well as any box of 100 twips or less.
    if (!(innerHeight > 0) || !(innerWidth > 0))
        return std::nullopt;
    const double rh = natural->height() / innerHeight;
    const double rw = natural->width() / innerWidth;
    FittedPicture fitted;
    // Example: a natural 3000 wide by 2000 high in an 1100 by 1100 box gives an inner 1000 by
    // 1000, rh 2 and rw 3. The else branch then gives height 666, width 1000, left 50 and top 167
    // + 50 = 217.
    if (rh > rw) {
        fitted.height = std::floor(natural->height() / rh);
        fitted.width = std::floor(natural->width() / rh);
        fitted.top = kMargin / 2;
        fitted.left = std::floor((innerWidth - fitted.width) / 2) + kMargin / 2;
    } else {
        fitted.height = std::floor(natural->height() / rw);
        fitted.width = std::floor(natural->width() / rw);
        fitted.left = kMargin / 2;
        fitted.top = std::floor((innerHeight - fitted.height) / 2) + kMargin / 2;
    }
    return fitted;
}

}  // namespace tiz::templates
