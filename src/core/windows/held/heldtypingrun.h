#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <optional>

namespace tiz::core {

// A key's press or release, as the display stamped it: its key code and the
// display's time in milliseconds.
struct KeyStroke
{
    std::uint8_t code = 0;
    bool press = true;
    std::uint32_t time = 0;
};

// The run of typing a key on a held window starts: the user types a word,
// not a key, and the first key brings back the window that holds the
// program. The keys he types on without a pause were meant for the held
// window as much as the first, however fast or slow he types: none of them
// may reach the window brought back (a word's last letters in a box, its
// space or Enter on a focused button, its "y" on a question). A key held
// down belongs to the run until it is released, its repeats too, and so
// does a scanner's burst begun within the run: it comes too fast for a
// pause. The run ends at the user's first pause once the window brought
// back stands shown in front with the keys: he has stopped to look at it,
// and what he types next is his answer to what he sees, and reaches it. A
// window brought back with no key typed since takes no key either in the
// moment it appears, so a question brought back is never answered by a key
// meant for the window it came over.
// Times are the display's, as it stamps its key events, so a busy program
// that reads the keys late drops none the user typed after his pause.
class HeldTypingRun
{
public:
    // The pause a person makes to look at the window brought back: longer
    // than the gap between the keys of a word at a clerk's pace, shorter
    // than the moment he takes to look up and type on.
    static constexpr std::chrono::milliseconds kPauseToLook { 500 };

    // Ends every run under way: a test that begins afresh, whatever keys
    // the one before it typed.
    static void endRuns();

    // A key pressed or released on a held window: a press starts a run, or
    // goes on with the one under way, and the window that holds the program
    // has to be shown (again) before the user's pause counts.
    void typedOnHeld(const KeyStroke &key);
    // The window brought back stands in front with the keys, shown, at the
    // display's `time` (milliseconds).
    void shownAt(std::uint32_t time);
    // Whether a key's press or release on a window that is not held belongs
    // to the run, to be dropped; the first press after the user's pause
    // ends it. A release of a key pressed before the run is none of it.
    bool takes(const KeyStroke &key);
    // A click ends the run: the user has turned to something else.
    void end() { m_running = false; }
    // The display's time of the run's last key, press or release.
    std::uint32_t lastKeyAt() const { return m_lastKeyAt; }
    // The keys of the run held down, by key code.
    const std::bitset<256> &keysDown() const { return m_down; }
    // Forgets that the keys not in `down` are held: their release went
    // where the program never heard of it.
    void keepDownOnly(const std::bitset<256> &down) { m_down &= down; }

    // Whether a run goes on.
    bool running() const { return current(); }
    // Whether a run waits for the window brought back to be shown.
    bool waitsToBeShown() const;
    // The display's time the window brought back was shown at, while a run
    // goes on from there.
    std::optional<std::uint32_t> shownTime() const;
    // The display's time from which a pause of the user counts: the later of
    // the showing and the run's last key; none while no window is shown or
    // a key of the run is held down.
    std::optional<std::uint32_t> pauseCountsFrom() const;

private:
    bool current() const;
    void note(const KeyStroke &key);

    bool m_running = false;
    bool m_shown = false;
    std::uint32_t m_shownAt = 0;
    std::uint32_t m_lastKeyAt = 0;
    std::bitset<256> m_down;  // the run's keys held down, by key code
    std::uint64_t m_generation = 0;  // of the runs endRuns() has not ended
};

}  // namespace tiz::core
