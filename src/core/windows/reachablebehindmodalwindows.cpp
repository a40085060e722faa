#include "core/windows/reachablebehindmodalwindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace tiz::core {
namespace {

ReachableBehindModalWindows *theReachFilter = nullptr;

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internedAtom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QWindow *topLevelWithId(xcb_window_t id)
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->handle() && xcb_window_t(window->winId()) == id)
            return window;
    }
    return nullptr;
}

// Whether an application-modal window holds `id` (a window of this
// program): any but the modal window itself and the windows it owns.
bool heldByModalWindow(xcb_window_t id)
{
    const QWindow *modal = QGuiApplication::modalWindow();
    if (!modal || modal->modality() != Qt::ApplicationModal)
        return false;
    const QWindow *window = topLevelWithId(id);
    if (!window)
        return false;
    for (const QWindow *owner = window; owner; owner = owner->transientParent()) {
        if (owner == modal)
            return false;
    }
    return true;
}

bool isQtsFocusWindow(xcb_window_t id)
{
    const QWindow *focus = QGuiApplication::focusWindow();
    while (focus && focus->parent())
        focus = focus->parent();
    return focus && focus->handle() && xcb_window_t(focus->winId()) == id;
}

// The major opcode of the input extension, through which the display sends
// the pointer's presses to a program that asks for them as Qt does.
std::uint8_t inputExtensionOpcode(xcb_connection_t *connection)
{
    constexpr char name[] = "XInputExtension";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr),
        &std::free);
    return reply && reply->present ? reply->major_opcode : 0;
}

// The input extension's device events, as the display sends them: the
// event's window stands after its type, device, time, detail and root.
struct InputDeviceEvent
{
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType;
    std::uint16_t device;
    std::uint32_t time;
    std::uint32_t detail;
    std::uint32_t root;
    std::uint32_t window;
};
constexpr std::uint16_t kInputKeyPress = 2;
constexpr std::uint16_t kInputButtonPress = 4;
constexpr std::uint16_t kInputTouchBegin = 18;

bool movesFocus(std::uint8_t mode)
{
    // A grab's start and end move no focus.
    return mode != XCB_NOTIFY_MODE_GRAB && mode != XCB_NOTIFY_MODE_UNGRAB;
}

}  // namespace

ReachableBehindModalWindows::ReachableBehindModalWindows(std::uint32_t protocols, std::uint32_t takeFocus,
                                                         std::uint8_t inputOpcode)
    : m_protocols(protocols), m_takeFocus(takeFocus), m_inputOpcode(inputOpcode)
{
}

void ReachableBehindModalWindows::install()
{
    xcb_connection_t *connection = x11Connection();
    if (theReachFilter || !connection)
        return;
    theReachFilter = new ReachableBehindModalWindows(internedAtom(connection, "WM_PROTOCOLS"),
                                                     internedAtom(connection, "WM_TAKE_FOCUS"),
                                                     inputExtensionOpcode(connection));
    qGuiApp->installNativeEventFilter(theReachFilter);
}

bool ReachableBehindModalWindows::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    catchUpAfterModality();
    if (const xcb_window_t pressed = pressedWindow(message); pressed && heldByModalWindow(pressed)) {
        // After the press has been handled (Qt drops it: the window is held).
        QTimer::singleShot(0, qApp, &ReachableBehindModalWindows::bringBackModalWindow);
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_FOCUS_IN: {
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (!movesFocus(focus->mode) || !heldByModalWindow(focus->event))
            return false;
        m_heldFocus = focus->event;
        return true;
    }
    case XCB_FOCUS_OUT: {
        const auto *focus = reinterpret_cast<const xcb_focus_out_event_t *>(event);
        if (!movesFocus(focus->mode) || !heldByModalWindow(focus->event) || isQtsFocusWindow(focus->event))
            return false;
        // Qt does not count the window as focused (it never learnt of its
        // focus, or counts the modal window as focused since it asked for
        // that): told of the end of a focus it does not hold, it would ask
        // for the modal window's activation once more, and that late request
        // raises the modal window over the window the user has just brought
        // in front.
        if (focus->event == m_heldFocus)
            m_heldFocus = 0;
        return true;
    }
    case XCB_CLIENT_MESSAGE: {
        // The window manager's offer of the focus, which Qt would pass on.
        const auto *offer = reinterpret_cast<const xcb_client_message_event_t *>(event);
        return offer->format == 32 && offer->type == m_protocols && offer->data.data32[0] == m_takeFocus
            && heldByModalWindow(offer->window);
    }
    default:
        return false;
    }
}

std::uint32_t ReachableBehindModalWindows::pressedWindow(const void *message) const
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS:
        return reinterpret_cast<const xcb_key_press_event_t *>(event)->event;
    case XCB_BUTTON_PRESS:
        return reinterpret_cast<const xcb_button_press_event_t *>(event)->event;
    case XCB_GE_GENERIC: {
        const auto *device = static_cast<const InputDeviceEvent *>(message);
        if (!m_inputOpcode || device->extension != m_inputOpcode)
            return 0;
        const bool press = device->eventType == kInputKeyPress || device->eventType == kInputButtonPress
            || device->eventType == kInputTouchBegin;
        return press ? device->window : 0;
    }
    default:
        return 0;
    }
}

void ReachableBehindModalWindows::bringBackModalWindow()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isWindow())
        return;
    if (modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->raise();
    modal->activateWindow();
}

// Once the modal window has gone, the window that holds the focus is told
// of it as the display would have told it: the window manager gives no new
// focus to a window that has it already.
void ReachableBehindModalWindows::catchUpAfterModality()
{
    if (!m_heldFocus || heldByModalWindow(m_heldFocus))
        return;
    const xcb_window_t window = m_heldFocus;
    m_heldFocus = 0;
    if (!topLevelWithId(window))
        return;
    xcb_connection_t *connection = x11Connection();
    xcb_focus_in_event_t focus {};
    focus.response_type = XCB_FOCUS_IN;
    focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focus.event = window;
    focus.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char *>(&focus));
    xcb_flush(connection);
}

}  // namespace tiz::core
