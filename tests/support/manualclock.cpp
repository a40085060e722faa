/*
 * Installs itself as the program's clock for its lifetime and moves time only when a test or
 * sleepMs advances it.
 */
#include "support/manualclock.h"

namespace tiz::test {

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start))
{
    ui::setClock(this);
}

ManualClock::~ManualClock()
{
    ui::setClock(nullptr);
}

void ManualClock::advanceMs(std::int64_t milliseconds)
{
    m_monotonicMs += milliseconds;
    m_now = m_now.addMSecs(milliseconds);
}

void ManualClock::setNow(const QDateTime &now)
{
    // Moves only the wall time; the monotonic count stays as it was.
    m_now = now;
}

QDateTime ManualClock::now() const
{
    return m_now;
}

}  // namespace tiz::test
