#include "core/windows/held/keysaheadofthefocus.h"

#include "core/windows/held/displayclock.h"
#include "core/windows/held/heldtypingrun.h"
#include "core/windows/held/x11display.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace tiz::core {

KeysAheadOfTheFocus::KeysAheadOfTheFocus(const HeldTypingRun &run, QObject *parent) : QObject(parent), m_run(run) {}

bool KeysAheadOfTheFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window)
        return false;
    if (event->type() == QEvent::Hide) {
        if (window == m_awaited)
            forget();
        return false;
    }
    if (window->parent() || window->modality() != Qt::ApplicationModal || window->type() == Qt::Popup
        || window->type() == Qt::ToolTip)
        return false;
    forget();
    // The rest of a run typed on a held window reaches no window, this one
    // neither.
    if (m_run.running())
        return false;
    const std::optional<std::uint32_t> now = DisplayClock::now();
    if (!now)
        return false;  // keys that cannot be timed are kept for no window
    m_awaited = window;
    m_shownAt = *now;
    m_downAtShow = m_down;
    return false;
}

bool KeysAheadOfTheFocus::takes(const void *message, bool onHeld, bool modifier)
{
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    const int type = key->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const bool press = type == XCB_KEY_PRESS;
    const bool sentAgain = (key->response_type & 0x80) != 0;
    if (!sentAgain)
        m_down.set(key->detail, press);
    const std::uint32_t dialog = awaitedId();
    if (!dialog)
        return false;
    if (!m_focused) {
        if (!onHeld || QGuiApplication::modalWindow() != m_awaited)
            return false;
        // A key typed before the window showed, read late, was meant for
        // the window it went to, held now: it reaches nothing, nor do its
        // repeats.
        if (press && std::int32_t(key->time - m_shownAt) < 0) {
            m_downAtShow.set(key->detail);
            return true;
        }
        // Typed after the user's pause: the keeping has ended, and the key
        // is one on the held window.
        if (press && !modifier && !ofAKeyDownAtShow(key->detail, press, key->time) && pausedBefore(key->time)) {
            forget();
            return false;
        }
        // Kept, or dropped as the key on a held window it was.
        if (keepsFor(key->detail, press, key->time, modifier)) {
            const char *bytes = static_cast<const char *>(message);
            m_kept.emplace_back(bytes, bytes + sizeof(xcb_key_press_event_t));
        }
        return true;
    }
    if (sentAgain && key->event == dialog) {
        if (--m_inFlight == 0)
            forget();
        return false;
    }
    // A key typed while those sent again are on their way comes after them.
    sendOn(dialog, message);
    return true;
}

void KeysAheadOfTheFocus::focusIn(std::uint32_t window)
{
    const std::uint32_t dialog = awaitedId();
    if (!dialog || m_focused || window != dialog)
        return;
    m_focused = true;
    std::vector<std::vector<char>> kept;
    kept.swap(m_kept);
    for (const std::vector<char> &key : kept)
        sendOn(dialog, key.data());
    if (m_inFlight == 0)
        forget();
}

std::uint32_t KeysAheadOfTheFocus::awaitedId() const
{
    if (!m_awaited || !m_awaited->isVisible() || !m_awaited->handle())
        return 0;
    return std::uint32_t(m_awaited->winId());
}

// A key down as the window showed, or a repeat of it: the display sends a
// repeat as a release and a press of one time.
bool KeysAheadOfTheFocus::ofAKeyDownAtShow(std::uint8_t code, bool press, std::uint32_t time) const
{
    return m_downAtShow.test(code) || (press && code == m_releasedCode && time == m_releasedAt);
}

// Whether the user has paused before a key typed at `time`: no key he
// typed was held down since his last, and the pause to look has passed
// since, by the display's clock (it wraps; a key read late keeps its time).
bool KeysAheadOfTheFocus::pausedBefore(std::uint32_t time) const
{
    return m_typedAt && m_typingDown.none()
        && std::int32_t(time - *m_typedAt) >= std::int32_t(HeldTypingRun::kPauseToLook.count());
}

// A key down as the window showed stays with the window it was pressed
// on, its repeats too.
bool KeysAheadOfTheFocus::keepsFor(std::uint8_t code, bool press, std::uint32_t time, bool modifier)
{
    if (press) {
        if (ofAKeyDownAtShow(code, press, time)) {
            m_downAtShow.set(code);
            return false;
        }
        m_keptDown.set(code);
        if (!modifier) {
            m_typingDown.set(code);
            m_typedAt = time;
        }
        return true;
    }
    if (m_keptDown.test(code)) {
        m_keptDown.reset(code);
        if (m_typingDown.test(code)) {
            m_typingDown.reset(code);
            m_typedAt = time;
        }
        return true;
    }
    if (m_downAtShow.test(code)) {
        m_downAtShow.reset(code);
        m_releasedCode = code;
        m_releasedAt = time;
    }
    return false;
}

// The display hands the key to the window as it would a key typed there,
// behind the events it holds for the program already.
void KeysAheadOfTheFocus::sendOn(std::uint32_t dialog, const void *message)
{
    xcb_key_press_event_t key;
    std::memcpy(&key, message, sizeof key);
    const bool press = (key.response_type & ~0x80) == XCB_KEY_PRESS;
    key.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    key.event = dialog;
    key.child = XCB_WINDOW_NONE;
    xcb_connection_t *connection = X11Display::connection();
    xcb_send_event(connection, 0, dialog, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char *>(&key));
    xcb_flush(connection);
    ++m_inFlight;
}

void KeysAheadOfTheFocus::forget()
{
    m_awaited = nullptr;
    m_focused = false;
    m_kept.clear();
    m_inFlight = 0;
    m_downAtShow.reset();
    m_keptDown.reset();
    m_typingDown.reset();
    m_typedAt.reset();
    m_releasedCode = 0;
    m_releasedAt = 0;
}

}  // namespace tiz::core
