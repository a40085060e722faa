/*
 * Reuses the X connection Qt already holds and interns atoms on it; each atom request blocks until
 * the display replies.
 */
#include "core/windows/held/x11display.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace tiz::core {

xcb_connection_t *X11Display::connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t X11Display::atom(xcb_connection_t *connection, const char *name)
{
    // xcb allocates the reply with malloc and it is freed here; a failed request gives null, and
    // so none.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace tiz::core
