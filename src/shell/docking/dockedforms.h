#pragma once

#include "shell/docking/dockedform.h"

#include <functional>
#include <memory>

namespace tiz::shell {

// The forms the main window docks; each tab names one (TabDescriptor).
enum class DockedFormKind {
    MasterDataList, // CustomerList1
    DocumentList, // InvoiceList1
    ReportWizard, // ReportListDin
    CompanyForm, // Company
};

// Factories of the docked forms. A subsystem installs its form's factory when
// it is built into the program; a kind without one is "not available yet".
class DockedForms
{
public:
    using Factory = std::function<std::unique_ptr<DockedForm>(const DockRequest &)>;

    // An empty factory removes the kind again.
    static void install(DockedFormKind kind, Factory factory);
    static bool isInstalled(DockedFormKind kind);
    // Null when the kind is not installed.
    static std::unique_ptr<DockedForm> create(DockedFormKind kind, const DockRequest &request);
};

} // namespace tiz::shell
