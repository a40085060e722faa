#pragma once

#include "reports/wizard/reportprintjob.h"

class QWidget;

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

// Lays out a wizard report (columns, groups, sums, filter line, comments),
// decides its orientation and shows it in the preview, from which the user
// prints it. Messages go through the dialog seams. False when nothing was
// shown (no column, too many columns, a failed statement).
bool printWizardReport(db::Connection &connection, const ReportPrintJob &job, QWidget *owner);

}  // namespace tiz::reports
