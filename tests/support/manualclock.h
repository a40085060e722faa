#pragma once

#include "platform/ui/clock.h"

namespace tiz::test {

// A clock that moves only when told to (or when the program waits on it).
// Installs itself for its lifetime.
class ManualClock : public ui::Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
    ~ManualClock() override;

    void advanceMs(std::int64_t milliseconds);
    void setNow(const QDateTime &now);

    QDateTime now() const override;
    std::int64_t monotonicMs() const override { return m_monotonicMs; }
    void sleepMs(int milliseconds) override { advanceMs(milliseconds); }

private:
    QDateTime m_now;
    std::int64_t m_monotonicMs = 0;
};

}  // namespace tiz::test
