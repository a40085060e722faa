#pragma once

#include <QDateTime>
#include <cstdint>

namespace tiz::ui {

// The time as the program sees it. Tests install a clock they move by hand,
// so that waits and time-outs run instantly and deterministically.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that never jumps (no midnight, no DST).
    virtual std::int64_t monotonicMs() const = 0;
    // Lets time pass (the real clock sleeps; a test clock advances).
    virtual void sleepMs(int milliseconds) = 0;
};

Clock &clock();
// Installs a clock (not owned); nullptr restores the system clock.
void setClock(Clock *clock);

}  // namespace tiz::ui
