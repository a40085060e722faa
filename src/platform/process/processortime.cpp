/*
 * Sums a process's user and system clock ticks, read from its stat fields by ProcessStatus, and
 * turns them into milliseconds.
 */
#include "platform/process/processortime.h"

#include "platform/process/processstatus.h"

#include <unistd.h>

namespace tiz {

std::optional<qint64> ProcessorTime::ofProcess(qint64 pid)
{
    const std::optional<QList<QByteArray>> fields = ProcessStatus::fieldsOf(pid);
    // utime and stime are the 14th and 15th fields, in clock ticks.
    constexpr int kUserTime = 14 - 3;
    constexpr int kSystemTime = 15 - 3;
    if (!fields || fields->size() <= kSystemTime)
        return std::nullopt;
    bool userRead = false;
    bool systemRead = false;
    const qint64 ticks = fields->at(kUserTime).toLongLong(&userRead) + fields->at(kSystemTime).toLongLong(&systemRead);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!userRead || !systemRead || perSecond <= 0)
        return std::nullopt;
    // Multiplying before dividing keeps whole milliseconds: 250 ticks at 100 per second give 2500.
    return ticks * 1000 / perSecond;
}

} // namespace tiz
