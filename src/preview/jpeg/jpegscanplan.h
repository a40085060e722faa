#pragma once

#include "preview/jpeg/jpegcomponent.h"

#include <vector>

namespace tiz {

// Groups the components, in order, into scans: a scan takes the next
// component while it has fewer than three and the blocks per MCU (sum of
// H x V) stay at most 10.
class JpegScanPlan
{
public:
    // Each scan as the indexes of its components.
    static std::vector<std::vector<int>> scans(const std::vector<JpegComponent>& components);
};

}  // namespace tiz
