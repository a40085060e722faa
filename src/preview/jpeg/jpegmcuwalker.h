#pragma once

#include "preview/jpeg/jpegcomponent.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tiz {

// Visits the blocks of one scan in coding order. A scan of one component
// runs over that component's blocks row by row. An interleaved scan runs MCU
// by MCU; each MCU holds, per component, V rows of H blocks. Where an MCU
// reaches past a component's block grid the visitor gets a null block (a
// dummy block: DC unchanged, no AC).
class JpegMcuWalker
{
public:
    // visit(int memberOfScan, const std::int16_t* blockOrNull)
    template <class Visit>
    static void walk(const std::vector<JpegComponent>& components, const std::vector<int>& scan,
                     int imageWidth, int imageHeight, Visit&& visit)
    {
        if (scan.size() == 1) {
            const JpegComponent& component = components[scan.front()];
            const std::int16_t* block = component.coefficients.get();
            const std::size_t blocks = component.blockCount();
            for (std::size_t i = 0; i < blocks; ++i, block += 64)
                visit(0, block);
            return;
        }
        int hMax = 1;
        int vMax = 1;
        for (const JpegComponent& component : components) {
            hMax = std::max(hMax, component.h);
            vMax = std::max(vMax, component.v);
        }
        const int mcuColumns = (imageWidth + 8 * hMax - 1) / (8 * hMax);
        const int mcuRows = (imageHeight + 8 * vMax - 1) / (8 * vMax);
        for (int mcuRow = 0; mcuRow < mcuRows; ++mcuRow) {
            for (int mcuColumn = 0; mcuColumn < mcuColumns; ++mcuColumn) {
                for (int member = 0; member < static_cast<int>(scan.size()); ++member) {
                    const JpegComponent& component = components[scan[member]];
                    for (int y = 0; y < component.v; ++y) {
                        const int row = mcuRow * component.v + y;
                        for (int x = 0; x < component.h; ++x) {
                            const int column = mcuColumn * component.h + x;
                            const bool inside =
                                column < component.blocksWide && row < component.blocksHigh;
                            visit(member, inside ? component.block(column, row) : nullptr);
                        }
                    }
                }
            }
        }
    }
};

}  // namespace tiz
