/*
 * Keeps one process-wide ConnectionLimits in a function-local static that current() copies out and
 * set() overwrites.
 */
#include "platform/db/connectionlimits.h"

#include <algorithm>

namespace tiz::db {

namespace connectionlimits_detail {
ConnectionLimits &processLimits()
{
    static ConnectionLimits limits;
    return limits;
}
}  // namespace connectionlimits_detail

int ConnectionLimits::serverLockWaitMilliseconds() const
{
    const int lockWait = std::max(1, lockWaitMilliseconds);
    if (answerWaitSeconds <= 0)
        return lockWait;
    // With answerWaitSeconds 12 and lockWait 10000, min(10000, 4000) gives 4000 milliseconds.
    return std::max(1, std::min(lockWait, answerWaitSeconds * 1000 / 3));
}

ConnectionLimits ConnectionLimits::current()
{
    return connectionlimits_detail::processLimits();
}

void ConnectionLimits::set(const ConnectionLimits &limits)
{
    connectionlimits_detail::processLimits() = limits;
}

}  // namespace tiz::db
