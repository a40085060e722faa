#pragma once

#include "exchange/qbimport/runs/recordloop.h"

namespace qb::webconnector {

// What a request processor that waits on another program needs of the run in
// progress: its Stop flag and how far it has come. A run opens one scope for
// its lifetime; the scope follows the run's progress hook and hands the
// hooks back as they were when it closes.
class ProcessorRunScope
{
public:
    explicit ProcessorRunScope(RunHooks &hooks);
    ~ProcessorRunScope();
    ProcessorRunScope(const ProcessorRunScope &) = delete;
    ProcessorRunScope &operator=(const ProcessorRunScope &) = delete;

    // False when no run is in progress.
    static bool stopRequested();
    // The run's progress in percent, 0 before its first record.
    static int percent();

private:
    RunHooks &m_hooks;
    RunHooks m_original;
    ProcessorRunScope *m_outer;
    int m_percent = 0;
};

} // namespace qb::webconnector
