#pragma once

#include "core/windows/held/heldtypingrun.h"

#include <QAbstractNativeEventFilter>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>

class QWidget;
struct xcb_connection_t;

namespace tiz::core {

class KeysAheadOfTheFocus;

// While an editor runs application-modal, the windows it blocks stay
// reachable: when the user activates one (a click on it, a task bar), the
// window manager brings it in front and keeps it there, so the user can look
// at it behind the editor. Its input stays blocked until the editor closes:
// a key typed there reaches no box of any window (Qt would hand it to the
// window it counts as focused, the editor).
// Left to itself, Qt's X11 platform hands the focus such a window is given
// straight back to the modal window, and the window manager raises that
// again; this filter keeps the focus a blocked window is given from Qt
// instead, and tells Qt of it once the modal window has gone. A click or a
// key on a held window brings the modal window that holds it back in front
// of it, active, and back from the task bar where it was minimised: the user
// sees at once why his click did nothing (its title blinks), and his keys
// go there, to a box whose text is not marked for replacement, once he has
// paused to look at it: the rest of the run of keys typed on the held
// window reaches no window (HeldTypingRun). On another screen than the one
// he types at, the window is in his sight only once he turns to it, his
// pointer on its screen: his pause counts from then. A modifier alone (the Alt of
// Alt+Tab) is no such key: it leads a window manager's own keys, and the
// window it goes to is the one the user leaves. A press the program reaches
// late never undoes what the user did since: a modal window he minimised
// after it stays minimised. Keys typed at a modal window the program has
// just shown, which reach the window it holds while the window manager has
// yet to give it the focus, go to it once it has it, up to the user's first
// pause (KeysAheadOfTheFocus).
// Keys the display sent to a window the program closed before it read them
// go to the window it has in front now.
class ReachableBehindModalWindows : public QAbstractNativeEventFilter
{
public:
    // Installs the one filter of the application; does nothing off X11.
    static void install();
    // Marks `window` as one the user brings in front of the program's other
    // windows at will, modal or not; call before it is first shown.
    static void keepOrdinary(QWidget &window);
    // The run of typing on a held window; null off X11.
    static const HeldTypingRun *typingRun();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    explicit ReachableBehindModalWindows(xcb_connection_t *connection);
    void catchUpAfterModality();
    // The window a press (a key other than a modifier, a mouse button, by
    // the core protocol or the input extension) goes to; 0 for any other
    // event.
    std::uint32_t pressedWindow(const void *event) const;
    // A key's press or release (a modifier's too), by the core protocol or
    // the input extension, and the window it goes to.
    struct KeyOnWindow
    {
        std::uint32_t window;
        KeyStroke stroke;
        bool modifier;
    };
    std::optional<KeyOnWindow> keyOf(const void *event) const;
    void forgetKeysReleasedUnheard(const KeyStroke &key);
    void retargetKeyOfClosedWindow(void *event) const;
    // Notes, in the order the display tells of them, whether the program's
    // windows are mapped: a minimised window is unmapped.
    void followMapping(const void *event);
    void bringBackAfterPress();
    void bringBackModalWindow();
    void leaveModalHintOff(std::uint32_t mapped) const;
    // Notes, in the order the display tells of them, which window of the
    // program not held by a modal window has the display's focus.
    void followFocus(const void *event);
    // Once a run of typing waits, checks after the events now read whether
    // the window brought back stands shown with the keys.
    void checkShownLater();
    void noteShownWhenSeen();
    void lookForTheTurnLater();

    std::uint32_t m_protocols;
    std::uint32_t m_takeFocus;
    std::uint32_t m_wmState;
    std::uint32_t m_modalState;
    std::uint8_t m_inputOpcode;  // the input extension's; 0 without it
    std::bitset<256> m_modifierKeys;  // by key code
    // The blocked window that holds the display's focus Qt was not told of.
    std::uint32_t m_heldFocus = 0;
    // The windows the display last told unmapped, up to the event handled.
    std::set<std::uint32_t> m_unmapped;
    // A bring-back asked for by a press and not yet run: the modal window
    // then, and whether it was minimised as the press was made.
    bool m_bringBackPending = false;
    std::uint32_t m_modalAtPress = 0;
    bool m_minimisedAtPress = false;
    HeldTypingRun m_typingRun;
    // The window of the program, not held, that the display gave the focus
    // to since the last key on a held window; 0 once it lost it.
    std::uint32_t m_focusedUnheld = 0;
    bool m_shownCheckPending = false;
    // The held window the user typed the run's last press at.
    std::uint32_t m_typedAt = 0;
    bool m_turnLookPending = false;
    // How often the program looks whether the user has turned to the
    // screen of the window brought back.
    static constexpr std::chrono::milliseconds kLookForTheTurnEvery { 100 };
    KeysAheadOfTheFocus *m_keysAhead = nullptr;
};

}  // namespace tiz::core
