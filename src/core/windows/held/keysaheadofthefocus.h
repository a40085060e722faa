#pragma once

#include <QObject>
#include <QPointer>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

class QWindow;

namespace tiz::core {

class HeldTypingRun;

// A window the program shows modal takes the keys once the window manager
// gives it the focus; a busy one gives it late, and meanwhile the keys the
// user types at the new window, which he sees or expects in front, go to
// the window that had the focus, now held by it. Those keys are kept, in
// the order typed, and handed to the new window once it has the focus:
// the display sends them again, to it, behind the keys it has already
// queued for it, so none overtakes another. Keys of a run of typing on a
// held window under way as the window was shown are no such keys: that run
// reaches nothing (HeldTypingRun). Nor is a key typed before it showed and
// read late, nor a key held down as it showed (the press that opened it),
// nor their repeats or releases: they belong to the window the key was
// pressed on, which they reach no more.
// The keeping ends at the user's first pause, as a run of typing on a held
// window does (HeldTypingRun::kPauseToLook): a window not given the focus
// by then may never be given it, and the user, who sees his keys reach
// nothing, has stopped to look. The keys kept are dropped, and those he
// types after the pause are keys on the held window like any other: they
// reach nothing, nor the window shown once it has the focus. The pause
// counts from his last key kept, while no key he typed is held down (a
// modifier's press or release neither times nor holds it); the moment
// before his first key is his look at the window shown, which he types
// to. The display stamps no time on the focus it gives: the pause shows
// by the key typed after it, and keys kept before a pause the window was
// given the focus in reach it.
class KeysAheadOfTheFocus : public QObject
{
public:
    explicit KeysAheadOfTheFocus(const HeldTypingRun &run, QObject *parent);

    // A key's press or release, as the display sent it (the core protocol's
    // event), that the program has read; `onHeld` when it goes to a window
    // the modal window holds, `modifier` for a key that only modifies
    // others (Shift). Whether the key is kept for the window shown or sent
    // on: the event is then the program's no more.
    bool takes(const void *message, bool onHeld, bool modifier);
    // The display gave `window` the focus.
    void focusIn(std::uint32_t window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::uint32_t awaitedId() const;
    bool ofAKeyDownAtShow(std::uint8_t code, bool press, std::uint32_t time) const;
    bool pausedBefore(std::uint32_t time) const;
    bool keepsFor(std::uint8_t code, bool press, std::uint32_t time, bool modifier);
    void sendOn(std::uint32_t dialog, const void *message);
    void forget();

    const HeldTypingRun &m_run;
    QPointer<QWindow> m_awaited;   // the modal window shown, till it has the focus and its keys
    bool m_focused = false;        // the awaited window has had the focus
    std::uint32_t m_shownAt = 0;   // the display's time it was shown at
    std::vector<std::vector<char>> m_kept;  // the keys kept for it, as sent
    int m_inFlight = 0;            // keys sent on the display has still to hand back
    std::bitset<256> m_down;       // every key down, as read, by key code
    std::bitset<256> m_downAtShow; // keys down as the window showed, and still down
    std::bitset<256> m_keptDown;   // keys whose press was kept for the window
    std::bitset<256> m_typingDown; // of those, the keys other than modifiers
    // The display's time of the last key other than a modifier kept, press
    // or release; none before the first.
    std::optional<std::uint32_t> m_typedAt;
    // The release of a key down as the window showed: a press of the same
    // time is its repeat.
    std::uint8_t m_releasedCode = 0;
    std::uint32_t m_releasedAt = 0;
};

}  // namespace tiz::core
