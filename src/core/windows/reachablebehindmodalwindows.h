#pragma once

#include <QAbstractNativeEventFilter>
#include <bitset>
#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace tiz::core {

// While an editor runs application-modal, the windows it blocks stay
// reachable: when the user activates one (a click on it, a task bar), the
// window manager brings it in front and keeps it there, so the user can look
// at it behind the editor. Its input stays blocked until the editor closes.
// Left to itself, Qt's X11 platform hands the focus such a window is given
// straight back to the modal window, and the window manager raises that
// again; this filter keeps the focus a blocked window is given from Qt
// instead, and tells Qt of it once the modal window has gone. A click or a
// key on a held window brings the modal window that holds it back in front
// of it, active, and back from the task bar where it was minimised: the user
// sees at once why his click did nothing, and his keys go there. A modifier
// alone (the Alt of Alt+Tab) is no such key: it leads a window manager's
// own keys, and the window it goes to is the one the user leaves.
class ReachableBehindModalWindows : public QAbstractNativeEventFilter
{
public:
    // Installs the one filter of the application; does nothing off X11.
    static void install();
    // Marks `window` as one the user brings in front of the program's other
    // windows at will, modal or not; call before it is first shown.
    static void keepOrdinary(QWidget &window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    explicit ReachableBehindModalWindows(xcb_connection_t *connection);
    void catchUpAfterModality();
    // The window a press (a key other than a modifier, a mouse button, by
    // the core protocol or the input extension) goes to; 0 for any other
    // event.
    std::uint32_t pressedWindow(const void *event) const;
    static void bringBackModalWindow();
    void leaveModalHintOff(std::uint32_t mapped) const;

    std::uint32_t m_protocols;
    std::uint32_t m_takeFocus;
    std::uint32_t m_wmState;
    std::uint32_t m_modalState;
    std::uint8_t m_inputOpcode;  // the input extension's; 0 without it
    std::bitset<256> m_modifierKeys;  // by key code
    // The blocked window that holds the display's focus Qt was not told of.
    std::uint32_t m_heldFocus = 0;
};

}  // namespace tiz::core
