#pragma once

#include "core/work/workprogress.h"

// "Restore": what a server restore is doing, how far it has read the
// backup, and Stop; it leaves the company as it was when stopped.
class RestoreProgress : public WorkProgress
{
    Q_OBJECT

public:
    explicit RestoreProgress(QWidget *parent = nullptr);

    // From here on the restore cannot be stopped (the restored company is
    // taking the company's place): Stop is disabled, and the window says
    // why.
    void lastStep(const QString &step);
};
