#include "core/windows/held/displayclock.h"

#include "core/windows/held/x11display.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace tiz::core {
namespace {

// A window no one sees, whose property the clock changes: the display tells
// each change with its time.
class ClockWindow
{
public:
    ClockWindow() : m_connection(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
        if (xcb_connection_has_error(m_connection.get()))
            return;
        xcb_connection_t *connection = m_connection.get();
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        m_window = xcb_generate_id(connection);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, 0, m_window, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        m_stamp = X11Display::atom(connection, "TIZ_DISPLAY_CLOCK");
    }

    std::optional<std::uint32_t> now()
    {
        xcb_connection_t *connection = m_connection.get();
        if (xcb_connection_has_error(connection) || m_stamp == XCB_ATOM_NONE)
            return std::nullopt;
        // Nothing appended: the property stays as it is, and the display
        // still tells of the change.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, m_window, m_stamp, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection);
        while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(event, &std::free);
            if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (change->window == m_window && change->atom == m_stamp)
                return change->time;
        }
        return std::nullopt;
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_stamp = XCB_ATOM_NONE;
};

}  // namespace

std::optional<std::uint32_t> DisplayClock::now()
{
    static ClockWindow clock;
    return clock.now();
}

}  // namespace tiz::core
