/*
 * Turns or mirrors an image element's picture; the quarter turn copies each pixel into a new image
 * and swaps the two resolutions to match.
 */
#include "templates/designer/properties/pictureturns.h"

namespace tiz::templates {

QImage PictureTurns::quarterTurn(const QImage &source)
{
    if (source.isNull())
        return {};
    // Colour-table formats would take indexes, not colours: turn in 32 bits.
    const QImage from = source.depth() < 32 ? source.convertToFormat(QImage::Format_ARGB32) : source;
    QImage turned(from.height(), from.width(), from.format());
    turned.setDotsPerMeterX(from.dotsPerMeterY());
    turned.setDotsPerMeterY(from.dotsPerMeterX());
    const int right = from.width() - 1;
    // Each turned(x, y) takes from(W-1-y, x): in a 3-wide source, turned(0, 0) is from(2, 0), the
    // top-right pixel.
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            turned.setPixel(x, y, from.pixel(right - y, x));
    return turned;
}

QImage PictureTurns::mirrored(const QImage &source, bool horizontal)
{
    return source.mirrored(horizontal, !horizontal);
}

}  // namespace tiz::templates
