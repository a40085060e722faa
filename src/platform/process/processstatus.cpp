/*
 * Splits the fields that follow the program's name in /proc/<pid>/stat.
 */
#include "platform/process/processstatus.h"

#include <QFile>
#include <QString>

namespace tiz {

std::optional<QList<QByteArray>> ProcessStatus::fieldsOf(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.read(4096).trimmed();
    // The last ')' ends the name, whatever the name holds; two steps past it skip that bracket and
    // the space after it.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    return line.mid(nameEnd + 2).split(' ');
}

} // namespace tiz
