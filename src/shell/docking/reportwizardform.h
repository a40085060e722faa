#pragma once

namespace tiz::shell {

// Installs the report wizard as the form of the Reports tab.
void installReportWizardForm();

}  // namespace tiz::shell
