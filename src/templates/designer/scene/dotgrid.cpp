/*
 * Computes the snap grid's dots, either as a list of points or as a transparent image with one
 * black pixel per dot. Both use the same rows and columns, so the image matches the points at a
 * given scale.
 */
#include "templates/designer/scene/dotgrid.h"

#include <QColor>
#include <cmath>

namespace tiz::templates {

QList<QPoint> DotGrid::places(int width, int height, int step)
{
    QList<QPoint> dots;
    if (step < 1)
        return dots;
    // qint64 counters keep the addition from overflowing int when the size is close to its limit.
    for (qint64 y = 0; y < height; y += step)
        for (qint64 x = 0; x < width;) {
            // The step is added before the dot is stored, so the first dot is at step, not 0.
            // Example: width 250 and step 100 give dots at 100, 200 and 300.
            x += step;
            dots.append(QPoint(int(x), int(y)));
        }
    return dots;
}

QImage DotGrid::tile(QSizeF size, int step, double pixelsPerTwip)
{
    // The image is at least 1x1 pixel even for an empty or tiny band.
    const int width = std::max(1, int(std::ceil(size.width() * pixelsPerTwip)));
    const int height = std::max(1, int(std::ceil(size.height() * pixelsPerTwip)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (step < 1)
        return image;
    const QRgb black = qRgb(0, 0, 0);
    for (double y = 0; y < size.height(); y += step) {
        const int py = int(std::floor(y * pixelsPerTwip));
        // A row that rounds to a pixel past the image ends the loop, since every later row lies
        // lower still.
        if (py >= height)
            break;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        // Same columns as places(). The last one, past the width, is then dropped by the pixel
        // check below when it falls outside the image.
        for (double x = step; x - step < size.width(); x += step) {
            const int px = int(std::floor(x * pixelsPerTwip));
            if (px >= width)
                break;
            line[px] = black;
        }
    }
    return image;
}

}  // namespace tiz::templates
