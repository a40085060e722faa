#include "core/windows/held/heldtypingrun.h"

namespace tiz::core {
namespace {

// Longer than the time between two keys of a word, even a slow typist's,
// and short enough that a user who stops to look finds his keys working.
std::chrono::milliseconds thePause { 1000 };
std::uint64_t theGeneration = 0;

}  // namespace

std::chrono::milliseconds HeldTypingRun::pause()
{
    return thePause;
}

void HeldTypingRun::setPause(std::chrono::milliseconds pause)
{
    thePause = pause;
}

void HeldTypingRun::endRuns()
{
    ++theGeneration;
}

void HeldTypingRun::start(std::uint32_t time)
{
    m_running = true;
    m_generation = theGeneration;
    m_lastKey = time;
}

bool HeldTypingRun::takes(std::uint32_t time)
{
    if (!m_running || m_generation != theGeneration) {
        m_running = false;
        return false;
    }
    // The display's clock wraps after 49 days: the difference wraps with it.
    const std::uint32_t since = time - m_lastKey;
    if (since > std::uint32_t(thePause.count())) {
        m_running = false;
        return false;
    }
    m_lastKey = time;
    return true;
}

}  // namespace tiz::core
