/*
 * Packs component indexes into scans greedily, in component order, and never reorders components
 * to fill a scan better.
 */
#include "preview/jpeg/jpegscanplan.h"

namespace tiz {

std::vector<std::vector<int>> JpegScanPlan::scans(const std::vector<JpegComponent>& components)
{
    constexpr int kMaxComponentsPerScan = 3;
    constexpr int kMaxBlocksPerMcu = 10;
    std::vector<std::vector<int>> groups;
    int blocksInGroup = 0;
    for (int k = 0; k < static_cast<int>(components.size()); ++k) {
        const int blocks = components[k].h * components[k].v;
        // For example, sampling factors 2x2, 1x1 and 1x1 give 4 + 1 + 1 = 6 blocks, so all three
        // share one scan. A component with more than 10 blocks still gets a scan of its own.
        const bool fits = !groups.empty()
                          && static_cast<int>(groups.back().size()) < kMaxComponentsPerScan
                          && blocksInGroup + blocks <= kMaxBlocksPerMcu;
        if (!fits) {
            groups.emplace_back();
            blocksInGroup = 0;
        }
        groups.back().push_back(k);
        blocksInGroup += blocks;
    }
    return groups;
}

}  // namespace tiz
