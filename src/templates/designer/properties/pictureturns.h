#pragma once

#include <QImage>

namespace tiz::templates {

// Turns and mirrors of an image element's shown picture.
namespace PictureTurns {
// A quarter turn: the right edge becomes the top edge, so the result is as
// wide as the source is high. Pixels move exactly, none is resampled.
QImage quarterTurn(const QImage &source);
// Mirrored left to right when `horizontal`, else top to bottom; same size.
QImage mirrored(const QImage &source, bool horizontal);
}  // namespace PictureTurns

}  // namespace tiz::templates
