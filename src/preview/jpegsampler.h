#pragma once

#include "preview/jpegcomponent.h"
#include "preview/jpegquanttable.h"

#include <QImage>

#include <vector>

namespace tiz {

// Turns an image into the quantised coefficients of every component: colour
// transform, box-filter subsampling, edge repetition to whole blocks, the
// forward DCT and quantisation.
class JpegSampler
{
public:
    // `image` is the whole picture to encode in Format_RGB32. Each component
    // comes with its identifier, sampling factors and table number; the
    // sizes and coefficients are filled in. Component k (0, 1, 2) gets the
    // Y, Cb or Cr transform.
    static void SampleComponents(const QImage& image, std::vector<JpegComponent>& components,
                                 const JpegQuantTable* const tables[2]);
};

}  // namespace tiz
