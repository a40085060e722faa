#pragma once

#include <functional>

namespace tiz::mail {

// A wait that looks synchronous to its caller but keeps the program alive:
// pending events (socket notifications, clicks, repaints) run while it waits.
class EventWait
{
public:
    // Runs pending events until done() holds (true) or expired() does
    // (false). Both are asked at least every few milliseconds.
    static bool until(const std::function<bool()> &done, const std::function<bool()> &expired);
};

}  // namespace tiz::mail
