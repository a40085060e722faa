#pragma once

// A 300-dpi page image for painting tests and what is dark on it.

#include "platform/print/displaylistpainter.h"

#include <QImage>
#include <QPainter>

namespace tiz::test {

// 300 dots per inch: 4.8 twips per pixel.
inline QImage paintedPage(const print::PageDisplayList &list, int page = 1, double zoom = 1.0,
                          QSize size = {1200, 1200}, print::DisplayListPainter *painter = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    QPainter surface(&image);
    print::DisplayListPainter own;
    (painter ? *painter : own).paintPage(surface, list, page, zoom);
    return image;
}

inline bool isDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The first and last column with a dark pixel in rows top..bottom; -1 when none.
inline std::pair<int, int> darkColumns(const QImage &image, int top, int bottom)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (isDark(image, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

}  // namespace tiz::test
