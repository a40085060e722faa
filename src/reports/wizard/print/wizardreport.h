#pragma once

#include "reports/wizard/print/reportdesigner.h"

#include <memory>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

class ReportPageSource;
struct ReportPrintJob;

// One print of the report wizard up to the shown pages: builds the report's
// statement, fills the design, decides the orientation, runs the statement
// and lays out page 1. Messages ("Too many columns", a failed placement, the
// failing statement's errors) go through the dialog seams.
class WizardReport
{
public:
    WizardReport();
    ~WizardReport();

    // False when there is nothing to show: no shown column (no message),
    // too many columns, or a statement that failed.
    bool prepare(db::Connection &connection, const ReportPrintJob &job,
                 const ReportPageGeometry &geometry = {});

    const ReportDesign &design() const { return m_design; }
    ReportPageSource &pages() { return *m_pages; }
    std::unique_ptr<ReportPageSource> takePages();

private:
    ReportDesign m_design;
    std::unique_ptr<ReportPageSource> m_pages;
};

}  // namespace tiz::reports
