#pragma once

#include <QSizeF>
#include <QString>
#include <optional>

namespace tiz::templates {

// Where a picture fitted into an image element's box stands: twips from the
// box's corner.
struct FittedPicture
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The picture of `path` at its natural size (its own resolution, 96 dpi when
// it names none), shrunk or grown to the box less 100 twips each way with
// its aspect kept, centred across the other direction 50 twips in (halves
// rounded down). Nothing when the path is blank or names no readable picture.
std::optional<FittedPicture> FitPicture(const QString &path, double boxHeight, double boxWidth);

// A picture file's natural size in twips; nothing when it cannot be read.
std::optional<QSizeF> naturalPictureSize(const QString &path);

}  // namespace tiz::templates
