#include "core/windows/held/heldtypingrun.h"

namespace tiz::core {
namespace {

std::uint64_t theGeneration = 0;

}  // namespace

void HeldTypingRun::endRuns()
{
    ++theGeneration;
}

void HeldTypingRun::start()
{
    m_running = true;
    m_shown = false;
    m_generation = theGeneration;
}

void HeldTypingRun::shownAt(std::uint32_t time)
{
    if (!current() || m_shown)
        return;
    m_shown = true;
    m_shownAt = time;
}

bool HeldTypingRun::takes(std::uint32_t time)
{
    if (!current()) {
        m_running = false;
        return false;
    }
    if (!m_shown)
        return true;
    // The display's clock wraps after 49 days: the difference wraps with it.
    // A key stamped before the window was shown (read late) is negative.
    const auto since = std::int32_t(time - m_shownAt);
    if (since < std::int32_t(kMomentToSee.count()))
        return true;
    m_running = false;
    return false;
}

bool HeldTypingRun::waitsToBeShown() const
{
    return current() && !m_shown;
}

std::optional<std::uint32_t> HeldTypingRun::shownTime() const
{
    if (!current() || !m_shown)
        return std::nullopt;
    return m_shownAt;
}

bool HeldTypingRun::current() const
{
    return m_running && m_generation == theGeneration;
}

}  // namespace tiz::core
