#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace tiz::core {

// The program's own connection to the X display, as Qt holds it.
class X11Display
{
public:
    // Null off X11.
    static xcb_connection_t *connection();
    // The display's atom of `name`; none when the display gives none.
    static std::uint32_t atom(xcb_connection_t *connection, const char *name);
};

}  // namespace tiz::core
