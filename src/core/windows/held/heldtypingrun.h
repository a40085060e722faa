#pragma once

#include <chrono>
#include <cstdint>

namespace tiz::core {

// The run of typing a key on a held window starts: the user types a word,
// not a key, and the first key brings back the window that holds the
// program. The keys that follow it, until the user stops typing for a
// moment or clicks, were meant for the held window as much as the first:
// none of them may reach the window brought back (a word's last letters in
// a box, its space or Enter on a focused button, its "y" on a question).
// The pause is measured between the display's times of the key events, so
// a busy program that reads them late ends no run early.
class HeldTypingRun
{
public:
    // How long the user stops typing to end a run.
    static std::chrono::milliseconds pause();
    // A longer pause holds runs typed on a busy machine together (tests).
    static void setPause(std::chrono::milliseconds pause);
    // Ends every run under way, as a pause would: a test that begins
    // afresh, whatever keys the one before it typed.
    static void endRuns();

    // A key typed on a held window at the display's `time` (milliseconds).
    void start(std::uint32_t time);
    // Whether a key event at `time` belongs to the run; it goes on from there.
    bool takes(std::uint32_t time);
    // A click ends the run: the user has turned to something else.
    void end() { m_running = false; }

private:
    bool m_running = false;
    std::uint32_t m_lastKey = 0;
    std::uint64_t m_generation = 0;  // of the runs endRuns() has not ended
};

}  // namespace tiz::core
