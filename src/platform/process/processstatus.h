#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace tiz {

// What the system tells of a running process of this machine in
// /proc/<pid>/stat, readable by every account.
class ProcessStatus
{
public:
    // Its fields from the third on (its state, its parent, …): the
    // program's name before them may hold spaces and brackets and is left
    // out. No value once the process is gone (or unseen).
    static std::optional<QList<QByteArray>> fieldsOf(qint64 pid);
};

} // namespace tiz
