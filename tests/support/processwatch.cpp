/*
 * Reads a process's children from the /proc task files and waits for a process's end on a pidfd
 * with poll, so both work on Linux only.
 */
#include "support/processwatch.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tiz::test {

QList<pid_t> ProcessWatch::childrenOf(pid_t parent)
{
    QList<pid_t> children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(parent));
    // Each thread of the parent has its own children file, so every task's is read; one that will
    // not open is skipped.
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks.filePath(task + QStringLiteral("/children")));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : list.readAll().split(' ')) {
            bool number = false;
            // Pieces are trimmed, and any that is not a number, such as an empty last piece, is
            // skipped.
            const int pid = child.trimmed().toInt(&number);
            if (number)
                children << pid_t(pid);
        }
    }
    return children;
}

bool ProcessWatch::endsWithin(pid_t process, int milliseconds)
{
    const int handle = int(::syscall(SYS_pidfd_open, process, 0));
    // No such process means it has already ended, which counts as true; any other failure to open
    // the handle gives false.
    if (handle < 0)
        return errno == ESRCH;
    // A process handle turns readable when the process ends.
    const QDeadlineTimer deadline(milliseconds);
    pollfd wanted { handle, POLLIN, 0 };
    int ready = 0;
    do {
        // A poll cut short by a signal is started again with only what is left of the deadline,
        // never less than 0.
        ready = ::poll(&wanted, 1, int(qMax<qint64>(0, deadline.remainingTime())));
    } while (ready < 0 && errno == EINTR);
    ::close(handle);
    return ready > 0;
}

}  // namespace tiz::test
