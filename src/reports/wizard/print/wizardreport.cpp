/*
 * Runs one wizard print up to its first laid-out page. The design is filled from the job's full
 * report statement, and its placing errors and column outcome are reported. A narrower statement
 * of only the bound columns then feeds a ReportPageLayout. Once started, the layout moves into a
 * ReportPageSource that prepare keeps and takePages hands over, leaving the member empty.
 */
#include "reports/wizard/print/wizardreport.h"

#include "core/connection/database.h"
#include "core/windows/waitcursor.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "reports/wizard/print/reportpagelayout.h"
#include "reports/wizard/print/reportpagesource.h"
#include "reports/wizard/reportprintjob.h"
#include "reports/wizard/reportquery.h"

#include <QApplication>
#include <QDate>
#include <optional>

namespace tiz::reports {

namespace wizardreport_detail {

// Collects the data fields of bound controls in section order, then control order, each only once
// regardless of case: "OnHand" followed by "onhand" yields just "OnHand".
QStringList boundColumns(const ReportTemplate &report)
{
    QStringList columns;
    for (const ReportSection &section : report.sections()) {
        for (const ReportControl &control : section.controls) {
            if (control.isBound() && !control.dataField.isEmpty()
                && !columns.contains(control.dataField, Qt::CaseInsensitive))
                columns << control.dataField;
        }
    }
    return columns;
}

}  // namespace wizardreport_detail

WizardReport::WizardReport() = default;
WizardReport::~WizardReport() = default;

std::unique_ptr<ReportPageSource> WizardReport::takePages()
{
    return std::move(m_pages);
}

bool WizardReport::prepare(db::Connection &connection, const ReportPrintJob &job,
                           const ReportPageGeometry &geometry)
{
    // Constructed in place so that it can be reset before the modal messages that end a print,
    // taking the wait cursor off first.
    std::optional<Module1::WaitCursor> hourglass(std::in_place);
    const ReportQuery query(connection.dialect(), job.entry, job.rows);
    m_design = ReportDesigner::design(job, query.reportStatement(job.locationKey), geometry);
    for (const QString &failure : m_design.placingErrors) {
        QApplication::beep();
        ui::msgBox(failure, ui::vbOKOnly, QStringLiteral("Error Message"));
    }
    if (m_design.outcome == ReportDesign::Outcome::NoColumns)
        return false;
    if (m_design.outcome == ReportDesign::Outcome::TooManyColumns) {
        hourglass.reset();
        ui::msgBox(QStringLiteral("Too many columns"));
        return false;
    }
    // Only the columns the design binds travel through the engine's sort.
    const ReportStatement statement = query.reportStatement(job.locationKey, wizardreport_detail::boundColumns(m_design.report));
    auto layout = std::make_unique<ReportPageLayout>(m_design, geometry, QDate::currentDate());
    connection.clearErrors();
    // layOutUntil runs only when start succeeded. On either failure the layout's error text is
    // shown, or, when that is empty, the connection's errors, which clearErrors emptied just
    // before.
    const bool started = layout->start(connection, statement) && layout->layOutUntil(1);
    if (!started) {
        const QString reason = layout->error();
        hourglass.reset();
        if (!reason.isEmpty())
            ui::msgBox(reason, ui::vbOKOnly, QStringLiteral("Error Message"));
        else
            Module1::ShowConnectionErrors(connection);
        return false;
    }
    m_pages = std::make_unique<ReportPageSource>(std::move(layout));
    return true;
}

}  // namespace tiz::reports
