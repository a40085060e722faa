#pragma once

// What a test sees of processes it did not start itself (a program's helper
// left behind when that program was killed).
#include <QList>
#include <sys/types.h>

namespace tiz::test {

class ProcessWatch
{
public:
    // The processes `parent` started that are running.
    static QList<pid_t> childrenOf(pid_t parent);
    // Waits (for the event, not by the clock's steps) until `process` has
    // ended, at most `milliseconds`; true when it ended.
    static bool endsWithin(pid_t process, int milliseconds);
};

}  // namespace tiz::test
