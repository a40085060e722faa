/*
 * Sets up WorkProgress with the restore's own window texts, and gives its last step the sentence
 * explaining why the restore can no longer be stopped.
 */
#include "core/database/serverrestore/restoreprogress.h"

RestoreProgress::RestoreProgress(QWidget *parent)
    : WorkProgress({ QStringLiteral("frmRestoreProgress"), QStringLiteral("Restore"), QStringLiteral("Backup read"),
                     QStringLiteral("Stop the restore") },
                   parent)
{
}

void RestoreProgress::lastStep(const QString &step)
{
    // WorkProgress gets the step's name and this reason together.
    WorkProgress::lastStep(step,
                           QStringLiteral("The restore can no longer be stopped: the restored company takes the "
                                          "company's name and the company as it was is dropped, each in one step on "
                                          "the server."));
}
