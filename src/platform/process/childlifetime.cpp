#include "platform/process/childlifetime.h"

#include <QProcess>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace tiz {

void ChildLifetime::bindToThisProgram(QProcess &process)
{
    const pid_t program = ::getpid();
    // Runs in the child between fork and exec: only calls safe there.
    process.setChildProcessModifier([program] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(127);
    });
}

}  // namespace tiz
