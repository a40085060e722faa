#pragma once

#include "platform/db/value.h"

#include <cstdint>

namespace tiz::core {

// The location a document's line or header is stored at: the one chosen,
// the company's own location where none is (0, Null or blank). The stock
// per location counts a line where it stands, so a line stored at none
// would count at no location at all; every writer of a line's location
// stores it through here, the documents' saves and the imports alike.
class LineLocation
{
public:
    static tiz::Value stored(const tiz::Value &chosen);
    static std::int32_t stored(std::int64_t chosen);
};

}  // namespace tiz::core
