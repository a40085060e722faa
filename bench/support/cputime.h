#pragma once

#include <ctime>

namespace tiz::bench {

// This process's CPU seconds so far. On a shared, loaded machine the wall
// clock mostly measures waiting for a CPU; an in-process engine's (SQLite's)
// work is its CPU time. A server's work is not in it.
inline double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace tiz::bench
