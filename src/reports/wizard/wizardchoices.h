#pragma once

#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/reportwizardsettings.h"

#include <QString>

namespace tiz::reports {

// Everything the user set in the wizard: the report chosen, its twelve rows
// with the group and sort rows and the location, the filter tick, and the
// header, comments and fonts given through the menus. Only the rows reach
// InvReport.ini (at a print); the rest lives as long as the wizard does.
struct WizardChoices
{
    QString report;
    StoredWizardReport rows;
    bool printFilter = false;
    QString header;
    QString comments;
    ReportFonts fonts;
};

}  // namespace tiz::reports
