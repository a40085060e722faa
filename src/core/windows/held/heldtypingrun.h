#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace tiz::core {

// The run of typing a key on a held window starts: the user types a word,
// not a key, and the first key brings back the window that holds the
// program. The keys he types before he can see that window in front were
// meant for the held window as much as the first: none of them may reach
// the window brought back (a word's last letters in a box, its space or
// Enter on a focused button, its "y" on a question). The run ends once the
// window brought back has stood in front with the keys, shown, for the
// moment a person needs to see it, whatever the user types meanwhile: the
// keys typed after that are his answer to what he sees, and reach it.
// Times are the display's, as it stamps its key events, so a busy program
// that reads the keys late drops none the user typed after that moment.
class HeldTypingRun
{
public:
    // How long the window brought back stands in front, shown with the
    // keys, before the keys typed there are taken as meant for it.
    static constexpr std::chrono::milliseconds kMomentToSee { 350 };

    // Ends every run under way: a test that begins afresh, whatever keys
    // the one before it typed.
    static void endRuns();

    // A key typed on a held window: the keys that follow are dropped until
    // the window that holds the program has been shown.
    void start();
    // The window brought back stands in front with the keys, shown, at the
    // display's `time` (milliseconds).
    void shownAt(std::uint32_t time);
    // Whether a key event at the display's `time` belongs to the run, to be
    // dropped; the first that comes after the moment to see ends it.
    bool takes(std::uint32_t time);
    // A click ends the run: the user has turned to something else.
    void end() { m_running = false; }

    // Whether a run waits for the window brought back to be shown.
    bool waitsToBeShown() const;
    // The display's time the window brought back was shown at, while a run
    // goes on from there.
    std::optional<std::uint32_t> shownTime() const;

private:
    bool current() const;

    bool m_running = false;
    bool m_shown = false;
    std::uint32_t m_shownAt = 0;
    std::uint64_t m_generation = 0;  // of the runs endRuns() has not ended
};

}  // namespace tiz::core
