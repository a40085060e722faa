#pragma once

#include <cstdint>
#include <optional>

namespace tiz::core {

// The display's time now, in the milliseconds it stamps its events with:
// the time a change this program makes is stamped with, asked on a
// connection of its own and answered at once, whatever events the
// program's own connection has still to read.
class DisplayClock
{
public:
    // None when the display cannot be reached.
    static std::optional<std::uint32_t> now();
};

}  // namespace tiz::core
