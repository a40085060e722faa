/*
 * Prepares the wizard report from the job and shows its pages in a modal preview titled with the
 * job's header. False when preparation fails; otherwise true once the preview has closed.
 */
#include "reports/wizard/reportprinter.h"

#include "platform/ui/dialogs.h"
#include "reports/wizard/print/reportpagesource.h"
#include "reports/wizard/print/reportpreview.h"
#include "reports/wizard/print/wizardreport.h"

namespace tiz::reports {

bool printWizardReport(db::Connection &connection, const ReportPrintJob &job, QWidget *owner)
{
    WizardReport report;
    if (!report.prepare(connection, job))
        return false;
    ReportPreview window(connection, report.takePages(), owner);
    window.setWindowTitle(job.header);
    ui::execModal(window);
    return true;
}

}  // namespace tiz::reports
