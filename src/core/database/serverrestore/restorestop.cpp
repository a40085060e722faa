/*
 * Holds one stop function for the whole process, which install() replaces and at() asks at each
 * step.
 */
#include "core/database/serverrestore/restorestop.h"

namespace Module1 {

namespace {

    std::function<bool(RestoreStop::Step)> &installed()
    {
        static std::function<bool(RestoreStop::Step)> stop;
        return stop;
    }

} // namespace

void RestoreStop::install(std::function<bool(Step)> stop)
{
    installed() = std::move(stop);
}

bool RestoreStop::at(Step step)
{
    // While no function is installed, no step stops.
    return installed() && installed()(step);
}

} // namespace Module1
