#include "platform/process/processortime.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace tiz {

std::optional<qint64> ProcessorTime::ofProcess(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.read(4096);
    // The program's name (second field) may hold spaces and brackets: the
    // fields are counted after its closing bracket, the third being first.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    // utime and stime are the 14th and 15th fields, in clock ticks.
    constexpr int kUserTime = 14 - 3;
    constexpr int kSystemTime = 15 - 3;
    if (fields.size() <= kSystemTime)
        return std::nullopt;
    bool userRead = false;
    bool systemRead = false;
    const qint64 ticks = fields.at(kUserTime).toLongLong(&userRead) + fields.at(kSystemTime).toLongLong(&systemRead);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!userRead || !systemRead || perSecond <= 0)
        return std::nullopt;
    return ticks * 1000 / perSecond;
}

} // namespace tiz
