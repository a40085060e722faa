#include "core/windows/placement/reachablebehindmodalwindows.h"

#include "core/windows/held/displayclock.h"
#include "core/windows/held/holdingwindowflash.h"
#include "core/windows/held/keysaheadofthefocus.h"
#include "core/windows/held/keysofclosedwindows.h"
#include "core/windows/held/x11display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace tiz::core {
namespace {

ReachableBehindModalWindows *theReachFilter = nullptr;

// The mark of a window the user brings in front of others at will.
constexpr char kOrdinaryWindow[] = "tizOrdinaryWindow";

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
    // A popup opens only from the window in front and goes as that window
    // loses the keys; while it shows it takes every key (a box's completer
    // list does, a file dialog's or the print dialog's file box), and it
    // may name no owner (a completer's list names none).
    if (window->type() == Qt::Popup || window->type() == Qt::ToolTip)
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
constexpr std::uint16_t kInputKeyRelease = 3;
constexpr std::uint16_t kInputButtonPress = 4;
constexpr std::uint16_t kInputTouchBegin = 18;

// The keys that only modify others (Shift, Ctrl, Alt, the logo key), as the
// display maps them now.
std::bitset<256> modifierKeys(xcb_connection_t *connection)
{
    std::bitset<256> keys;
    const std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    if (!reply)
        return keys;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply.get());
    for (int i = 0; i < xcb_get_modifier_mapping_keycodes_length(reply.get()); ++i) {
        if (codes[i] != 0)
            keys.set(codes[i]);
    }
    return keys;
}

// Leaves the text of the window's focused box unmarked, the cursor where
// the mark ended: a key typed next adds to the text.
void unmarkFocusedText(QWidget &window)
{
    QWidget *focus = window.focusWidget();
    if (!focus)
        return;
    if (auto *text = qobject_cast<QTextEdit *>(focus)) {
        QTextCursor cursor = text->textCursor();
        cursor.clearSelection();
        text->setTextCursor(cursor);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        QTextCursor cursor = plain->textCursor();
        cursor.clearSelection();
        plain->setTextCursor(cursor);
    } else if (auto *box = qobject_cast<QLineEdit *>(focus)) {
        box->deselect();
    } else if (auto *inner = focus->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
        // An editable combo's or a spin box's own line.
        inner->deselect();
    }
}

// The display's root window, which holds every top window and the pointer.
xcb_window_t rootWindow(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The middle of `id`'s area as the display has it placed now, in its own
// pixels: a window manager moves and raises a window as it pleases, and
// tells the program of it only in events the program may not have read.
std::optional<QPoint> middleOnTheDisplay(xcb_window_t id)
{
    xcb_connection_t *connection = X11Display::connection();
    const xcb_get_geometry_cookie_t size = xcb_get_geometry(connection, id);
    const xcb_translate_coordinates_cookie_t corner
        = xcb_translate_coordinates(connection, id, rootWindow(connection), 0, 0);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> sizeReply(
        xcb_get_geometry_reply(connection, size, nullptr), &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> cornerReply(
        xcb_translate_coordinates_reply(connection, corner, nullptr), &std::free);
    if (!sizeReply || !cornerReply)
        return std::nullopt;
    return QPoint(cornerReply->dst_x + sizeReply->width / 2, cornerReply->dst_y + sizeReply->height / 2);
}

// Where the display has the pointer now, in its own pixels.
std::optional<QPoint> pointerOnTheDisplay()
{
    xcb_connection_t *connection = X11Display::connection();
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, rootWindow(connection)), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}

// The screen that shows the display's pixel `point`: a screen keeps its
// corner in the display's pixels and spans its size times its pixel ratio.
const QScreen *screenShowing(const QPoint &point)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect place(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio());
        if (place.contains(point))
            return screen;
    }
    return nullptr;
}

// Whether the user, typing at `typedAt`, can see `window`: it stands on the
// same screen, or he has turned to the screen it stands on, his pointer
// there. Judged by where the display has both windows and the pointer
// now, asked of it, never by the screens the program last heard of: on a
// busy machine it reads the window manager's moves late.
bool inTheUsersSight(xcb_window_t typedAt, xcb_window_t window)
{
    const std::optional<QPoint> windowMiddle = middleOnTheDisplay(window);
    const std::optional<QPoint> typedAtMiddle = middleOnTheDisplay(typedAt);
    const std::optional<QPoint> pointer = pointerOnTheDisplay();
    const QScreen *screen = windowMiddle ? screenShowing(*windowMiddle) : nullptr;
    if (!screen || !typedAtMiddle || screenShowing(*typedAtMiddle) == screen)
        return true;
    return !pointer || screenShowing(*pointer) == screen;
}

// Whether the display shows `id` mapped now, whatever events the program
// has still to read.
bool isMappedNow(xcb_window_t id)
{
    xcb_connection_t *connection = X11Display::connection();
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr), &std::free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

}  // namespace

ReachableBehindModalWindows::ReachableBehindModalWindows(xcb_connection_t *connection)
    : m_protocols(X11Display::atom(connection, "WM_PROTOCOLS")),
      m_takeFocus(X11Display::atom(connection, "WM_TAKE_FOCUS")),
      m_wmState(X11Display::atom(connection, "_NET_WM_STATE")),
      m_modalState(X11Display::atom(connection, "_NET_WM_STATE_MODAL")),
      m_inputOpcode(inputExtensionOpcode(connection)),
      m_modifierKeys(modifierKeys(connection))
{
}

void ReachableBehindModalWindows::install()
{
    xcb_connection_t *connection = X11Display::connection();
    if (theReachFilter || !connection)
        return;
    theReachFilter = new ReachableBehindModalWindows(connection);
    theReachFilter->m_keysAhead = new KeysAheadOfTheFocus(theReachFilter->m_typingRun, qApp);
    qApp->installEventFilter(theReachFilter->m_keysAhead);
    qGuiApp->installNativeEventFilter(theReachFilter);
    KeysOfClosedWindows::install();
}

void ReachableBehindModalWindows::keepOrdinary(QWidget &window)
{
    window.setProperty(kOrdinaryWindow, true);
}

const HeldTypingRun *ReachableBehindModalWindows::typingRun()
{
    return theReachFilter ? &theReachFilter->m_typingRun : nullptr;
}

bool ReachableBehindModalWindows::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    catchUpAfterModality();
    followMapping(message);
    followFocus(message);
    retargetKeyOfClosedWindow(message);
    const std::optional<KeyOnWindow> key = keyOf(message);
    const bool onHeld = key && heldByModalWindow(key->window);
    // Keys typed at a window just shown before it has the focus go to it.
    if (key && m_keysAhead->takes(message, onHeld, key->modifier))
        return true;
    const xcb_window_t pressed = pressedWindow(message);
    const QWindow *modal = QGuiApplication::modalWindow();
    if ((pressed && !key) || !modal || modal->modality() != Qt::ApplicationModal)
        m_typingRun.end();  // a click, or nothing holds the program any more
    if (onHeld && !key->modifier) {
        // The display's focus is on the held window.
        m_typingRun.typedOnHeld(key->stroke);
        if (key->stroke.press) {
            m_focusedUnheld = 0;
            m_typedAt = key->window;
        }
    }
    if (pressed && heldByModalWindow(pressed))
        bringBackAfterPress();
    if (m_typingRun.waitsToBeShown())
        checkShownLater();
    // Qt hands a key to the window it counts as focused, which is the modal
    // window while the held one has the display's focus unbeknown to it.
    if (onHeld)
        return true;
    // The rest of the run typed on the held window reaches no window: a
    // modifier pressed or released meanwhile too, without timing the run.
    if (key && m_typingRun.running()) {
        if (key->modifier)
            return true;
        forgetKeysReleasedUnheard(key->stroke);
        if (m_typingRun.takes(key->stroke))
            return true;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY:
        leaveModalHintOff(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
        return false;
    case XCB_MAPPING_NOTIFY:
        if (reinterpret_cast<const xcb_mapping_notify_event_t *>(event)->request == XCB_MAPPING_MODIFIER)
            m_modifierKeys = modifierKeys(X11Display::connection());
        return false;
    case XCB_FOCUS_IN: {
        // Whatever its mode: the focus a window manager moves while it holds
        // the keyboard (Alt+Tab) reaches the window as the grab ends, and Qt,
        // told of it then, would hand it to the modal window all the same.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (!heldByModalWindow(focus->event))
            return false;
        if (focus->mode != XCB_NOTIFY_MODE_GRAB)
            m_heldFocus = focus->event;
        return true;
    }
    case XCB_FOCUS_OUT: {
        const auto *focus = reinterpret_cast<const xcb_focus_out_event_t *>(event);
        if (!heldByModalWindow(focus->event) || isQtsFocusWindow(focus->event))
            return false;
        // Qt does not count the window as focused (it never learnt of its
        // focus, or counts the modal window as focused since it asked for
        // that): told of the end of a focus it does not hold, it would ask
        // for the modal window's activation once more, and that late request
        // raises the modal window over the window the user has just brought
        // in front. A grab's start takes the focus only for the grab's time.
        if (focus->event == m_heldFocus && focus->mode != XCB_NOTIFY_MODE_GRAB)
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
    case XCB_KEY_PRESS: {
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        return m_modifierKeys.test(key->detail) ? 0 : key->event;
    }
    case XCB_BUTTON_PRESS:
        return reinterpret_cast<const xcb_button_press_event_t *>(event)->event;
    case XCB_GE_GENERIC: {
        const auto *device = static_cast<const InputDeviceEvent *>(message);
        if (!m_inputOpcode || device->extension != m_inputOpcode)
            return 0;
        const bool key = device->eventType == kInputKeyPress && device->detail < m_modifierKeys.size()
            && !m_modifierKeys.test(device->detail);
        const bool press = key || device->eventType == kInputButtonPress || device->eventType == kInputTouchBegin;
        return press ? device->window : 0;
    }
    default:
        return 0;
    }
}

std::optional<ReachableBehindModalWindows::KeyOnWindow> ReachableBehindModalWindows::keyOf(const void *message) const
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        const bool press = (event->response_type & ~0x80) == XCB_KEY_PRESS;
        return KeyOnWindow { key->event, KeyStroke { key->detail, press, key->time }, m_modifierKeys.test(key->detail) };
    }
    case XCB_GE_GENERIC: {
        const auto *device = static_cast<const InputDeviceEvent *>(message);
        const bool key = m_inputOpcode && device->extension == m_inputOpcode
            && (device->eventType == kInputKeyPress || device->eventType == kInputKeyRelease)
            && device->detail < m_modifierKeys.size();
        if (!key)
            return std::nullopt;
        return KeyOnWindow { device->window,
                             KeyStroke { std::uint8_t(device->detail), device->eventType == kInputKeyPress,
                                         device->time },
                             m_modifierKeys.test(device->detail) };
    }
    default:
        return std::nullopt;
    }
}

// A release the program never heard of (the user let the key go over
// another program's window) leaves no key of the run held down for good: a
// press after the user's pause asks the display which keys are down.
void ReachableBehindModalWindows::forgetKeysReleasedUnheard(const KeyStroke &key)
{
    if (!key.press || m_typingRun.keysDown().none() || !m_typingRun.shownTime()
        || std::int32_t(key.time - m_typingRun.lastKeyAt()) < std::int32_t(HeldTypingRun::kPauseToLook.count()))
        return;
    xcb_connection_t *connection = X11Display::connection();
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!keymap)
        return;
    std::bitset<256> down;
    for (std::size_t code = 0; code < down.size(); ++code)
        down[code] = (keymap->keys[code / 8] >> (code % 8)) & 1;
    m_typingRun.keepDownOnly(down);
}

// Keys the display sent to a window the program has closed since (a
// picker the Escape typed before them closed, read late on a busy machine)
// would reach that window, unseen, or none: they go where the user typed
// them, to the window the program has in front with the keys now.
void ReachableBehindModalWindows::retargetKeyOfClosedWindow(void *message) const
{
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const int type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    for (const QWindow *window : QGuiApplication::allWindows()) {
        if (window->handle() && xcb_window_t(window->winId()) == key->event && window->isVisible())
            return;
    }
    const QWindow *front = QGuiApplication::modalWindow();
    if (!front || !front->isVisible())
        front = QGuiApplication::focusWindow();
    while (front && front->parent())
        front = front->parent();
    if (!front || !front->isVisible() || !front->handle())
        return;
    key->event = xcb_window_t(front->winId());
    key->child = XCB_WINDOW_NONE;
}

void ReachableBehindModalWindows::followMapping(const void *message)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY:
        m_unmapped.erase(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
        break;
    case XCB_UNMAP_NOTIFY:
        m_unmapped.insert(reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window);
        break;
    case XCB_DESTROY_NOTIFY:
        m_unmapped.erase(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
        break;
    default:
        break;
    }
}

void ReachableBehindModalWindows::followFocus(const void *message)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_FOCUS_IN: {
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        const bool unheld = topLevelWithId(focus->event) && !heldByModalWindow(focus->event);
        m_focusedUnheld = unheld ? focus->event : 0;
        // Qt takes no focus a grab gives for its time.
        if (focus->mode != XCB_NOTIFY_MODE_GRAB)
            m_keysAhead->focusIn(focus->event);
        return;
    }
    case XCB_FOCUS_OUT: {
        const auto *focus = reinterpret_cast<const xcb_focus_out_event_t *>(event);
        if (focus->event == m_focusedUnheld && focus->detail != XCB_NOTIFY_DETAIL_POINTER
            && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR)
            m_focusedUnheld = 0;
        return;
    }
    default:
        return;
    }
}

// Qt learns of a window's exposure as it handles the events the filter has
// just seen: the check runs once they are handled.
void ReachableBehindModalWindows::checkShownLater()
{
    if (m_shownCheckPending)
        return;
    m_shownCheckPending = true;
    QTimer::singleShot(0, qApp, [] {
        if (theReachFilter)
            theReachFilter->noteShownWhenSeen();
    });
}

void ReachableBehindModalWindows::lookForTheTurnLater()
{
    if (m_turnLookPending)
        return;
    m_turnLookPending = true;
    QTimer::singleShot(kLookForTheTurnEvery, qApp, [] {
        if (!theReachFilter)
            return;
        theReachFilter->m_turnLookPending = false;
        theReachFilter->noteShownWhenSeen();
    });
}

// The window the display gave the keys to stands mapped and exposed: the
// user's pause to look at it counts from now, by the display's clock, which
// stamped every key already typed earlier.
void ReachableBehindModalWindows::noteShownWhenSeen()
{
    m_shownCheckPending = false;
    if (!m_typingRun.waitsToBeShown() || !m_focusedUnheld || heldByModalWindow(m_focusedUnheld)
        || m_unmapped.count(m_focusedUnheld) > 0)
        return;
    const QWindow *window = topLevelWithId(m_focusedUnheld);
    if (!window || !window->isExposed())
        return;
    // On another screen than the one he types at, the window is out of his
    // sight until he turns to it: the display tells no program of a pointer
    // over another's windows, so the program looks now and then.
    if (!inTheUsersSight(m_typedAt, m_focusedUnheld)) {
        lookForTheTurnLater();
        return;
    }
    if (const std::optional<std::uint32_t> now = DisplayClock::now())
        m_typingRun.shownAt(*now);
    else
        m_typingRun.end();  // a run that cannot be timed holds no keys
}

// Qt marks a modal window's state modal as it maps it. Some window managers
// (icewm) then keep it above every other window of the program, and the
// main window never comes in front of an editor; the editor's input is
// held by the program's own modality, not by its stacking. So once mapped,
// the window manager is asked to take the hint back, as a task bar asks.
void ReachableBehindModalWindows::leaveModalHintOff(std::uint32_t mapped) const
{
    const QWidget *window = QWidget::find(WId(mapped));
    if (!window || !window->isWindow() || !window->property(kOrdinaryWindow).toBool()
        || window->windowModality() == Qt::NonModal)
        return;
    xcb_connection_t *connection = X11Display::connection();
    constexpr std::uint32_t kRemove = 0;
    constexpr std::uint32_t kAsTheApplication = 1;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = mapped;
    message.type = m_wmState;
    message.data.data32[0] = kRemove;
    message.data.data32[1] = m_modalState;
    message.data.data32[3] = kAsTheApplication;
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// The bring-back runs once the press has been handled (Qt drops it: the
// window is held), once for all the presses made before it runs.
void ReachableBehindModalWindows::bringBackAfterPress()
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (m_bringBackPending || !modal || !modal->isWindow() || !modal->windowHandle())
        return;
    m_bringBackPending = true;
    m_modalAtPress = xcb_window_t(modal->windowHandle()->winId());
    // As the display had told it up to the press: a minimise the user made
    // after the press comes later in its events.
    m_minimisedAtPress = m_unmapped.count(m_modalAtPress) > 0;
    QTimer::singleShot(0, qApp, [] {
        if (theReachFilter)
            theReachFilter->bringBackModalWindow();
    });
}

void ReachableBehindModalWindows::bringBackModalWindow()
{
    m_bringBackPending = false;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isWindow() || !modal->windowHandle()
        || xcb_window_t(modal->windowHandle()->winId()) != m_modalAtPress)
        return;
    // Minimised since the press (the program may not have heard of it yet,
    // on a busy machine): the user's later act stands.
    if (!m_minimisedAtPress && (m_unmapped.count(m_modalAtPress) > 0 || !isMappedNow(m_modalAtPress)))
        return;
    // The keys the user goes on with add to what a box holds, never
    // replace it unseen.
    unmarkFocusedText(*modal);
    if (modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->raise();
    modal->activateWindow();
    HoldingWindowFlash::flash(*modal);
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
    xcb_connection_t *connection = X11Display::connection();
    xcb_focus_in_event_t focus {};
    focus.response_type = XCB_FOCUS_IN;
    focus.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    focus.event = window;
    focus.mode = XCB_NOTIFY_MODE_NORMAL;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_FOCUS_CHANGE, reinterpret_cast<const char *>(&focus));
    xcb_flush(connection);
}

}  // namespace tiz::core
