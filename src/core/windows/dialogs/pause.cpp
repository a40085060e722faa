#include "core/windows/dialogs/pause.h"

#include "platform/ui/clock.h"

#include <algorithm>
#include <cstdint>

namespace Module1 {

void Pause(int seconds)
{
    if (seconds <= 0)
        return;
    tiz::ui::Clock &clock = tiz::ui::clock();
    const std::int64_t end = clock.monotonicMs() + std::int64_t(seconds) * 1000;
    // The monotonic clock does not restart at midnight, so the wait always ends.
    for (std::int64_t now = clock.monotonicMs(); now < end; now = clock.monotonicMs())
        clock.sleepMs(static_cast<int>(std::min<std::int64_t>(end - now, 20)));
}

}  // namespace Module1
