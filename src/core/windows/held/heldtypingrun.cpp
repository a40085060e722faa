#include "core/windows/held/heldtypingrun.h"

namespace tiz::core {
namespace {

std::uint64_t theGeneration = 0;

// The milliseconds from `from` to `to` on the display's clock, which wraps
// after 49 days: the difference wraps with it, and a time stamped before
// `from` (a key read late) is negative.
std::int32_t since(std::uint32_t from, std::uint32_t to)
{
    return std::int32_t(to - from);
}

}  // namespace

void HeldTypingRun::endRuns()
{
    ++theGeneration;
}

void HeldTypingRun::typedOnHeld(const KeyStroke &key)
{
    if (!key.press) {
        if (current())
            note(key);
        return;
    }
    if (!current()) {
        m_down.reset();
        m_lastKeyAt = key.time;
    }
    m_running = true;
    m_shown = false;
    m_generation = theGeneration;
    note(key);
}

void HeldTypingRun::shownAt(std::uint32_t time)
{
    if (!current() || m_shown)
        return;
    m_shown = true;
    m_shownAt = time;
}

bool HeldTypingRun::takes(const KeyStroke &key)
{
    if (!current()) {
        m_running = false;
        return false;
    }
    if (!key.press) {
        // The release of a key the run dropped, or of a repeat of it (the
        // display sends a repeat as a release and a press of one time).
        if (!m_down.test(key.code))
            return false;
        note(key);
        return true;
    }
    const std::optional<std::uint32_t> from = pauseCountsFrom();
    if (!from || since(*from, key.time) < std::int32_t(kPauseToLook.count())) {
        note(key);
        return true;
    }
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

std::optional<std::uint32_t> HeldTypingRun::pauseCountsFrom() const
{
    if (!current() || !m_shown || m_down.any())
        return std::nullopt;
    return since(m_shownAt, m_lastKeyAt) > 0 ? m_lastKeyAt : m_shownAt;
}

bool HeldTypingRun::current() const
{
    return m_running && m_generation == theGeneration;
}

// Keys come in the order the display stamped them; one read late keeps the
// later time noted.
void HeldTypingRun::note(const KeyStroke &key)
{
    if (key.press)
        m_down.set(key.code);
    else
        m_down.reset(key.code);
    if (since(m_lastKeyAt, key.time) > 0)
        m_lastKeyAt = key.time;
}

}  // namespace tiz::core
