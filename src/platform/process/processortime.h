#pragma once

#include <QtGlobal>
#include <optional>

namespace tiz {

// The processor time a running process of this machine has taken so far,
// its own (user and system), not its children's. It measures a reading's
// work whatever the machine's pace: a busy machine slows the reading, and
// its processor time stays what the reading took.
class ProcessorTime
{
public:
    // In milliseconds; no value once the process is gone (or unseen).
    static std::optional<qint64> ofProcess(qint64 pid);
};

} // namespace tiz
