#pragma once

class QProcess;

namespace tiz {

// The programs this one starts to help it (a reader of a file from outside,
// the server's dump program) end with it, however it ends: killed, a reader
// would read on for its whole time limit and a dump would keep its session
// on the company.
class ChildLifetime
{
public:
    // Set before `process` starts: the system kills the child when the
    // thread that starts it ends (each caller waits for its child on that
    // thread), and a child whose program ended before it was told so ends
    // at once.
    static void bindToThisProgram(QProcess &process);
};

}  // namespace tiz
