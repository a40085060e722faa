#pragma once

#include <cstdint>

namespace tiz::masterdata {

// One stored component of a group or assembly.
struct ComponentLine
{
    std::int32_t component = 0;  // 0: a name that names no item
    double quantity = 0;
};

}  // namespace tiz::masterdata
