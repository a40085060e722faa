#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSizeF>

namespace tiz::templates {

// The snap grid's dots on a surface: rows at 0, step, 2 x step ... below the
// height, and in each row dots at step, 2 x step ... up to the first
// multiple of the step that is not less than the width.
class DotGrid
{
public:
    // The dots' places in the surface's units; none for a step below 1.
    static QList<QPoint> places(int width, int height, int step);

    // The dots of a band `size` twips large, one device pixel each at
    // `pixelsPerTwip`, on a transparent image: drawn once per band size,
    // step and scale, then copied to the screen at every repaint.
    static QImage tile(QSizeF size, int step, double pixelsPerTwip);
};

}  // namespace tiz::templates
