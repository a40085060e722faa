#pragma once

#include <ctime>
#include <sys/resource.h>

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

// The CPU seconds of this process's finished child processes so far (a
// reading program the import starts, a shell run beside it).
inline double childCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace tiz::bench
