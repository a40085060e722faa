#include "reports/wizard/reportprinter.h"

#include "platform/ui/dialogs.h"

namespace tiz::reports {

bool printWizardReport(db::Connection &, const ReportPrintJob &, QWidget *)
{
    ui::msgBox(QStringLiteral("Printing wizard reports is not available yet."));
    return false;
}

}  // namespace tiz::reports
