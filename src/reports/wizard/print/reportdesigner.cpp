/*
 * Fills a report template for one wizard print. ReportDesigner::design picks the grouped or
 * ungrouped template, then a DesignFilling applies fonts, places one column per shown wizard row
 * (and one total for each ticked number field), and binds the group band. It then checks the last
 * column against the printable area to choose upright or across. Only when that fits does it draw
 * the rules, show the location and filter line, and park the unused boxes on the spare column.
 * Placement failures are collected as texts rather than stopping the fill.
 */
#include "reports/wizard/print/reportdesigner.h"

#include "core/settings/globals.h"
#include "reports/wizard/print/reportplacing.h"
#include "reports/wizard/reportprintjob.h"

#include <cmath>
#include <exception>
#include <functional>

namespace tiz::reports {

namespace reportdesigner_detail {

// Builds the numbered control names the template uses; for example ("Text", 3) gives "Text3".
QString numberedName(const char *prefix, int number)
{
    return QLatin1String(prefix) + QString::number(number);
}

// Step by step as the print command fills the design.
class DesignFilling
{
public:
    // m_placing is built from m_fonts, which is declared before it and so is set first. m_report
    // refers into design, so the design must outlive the filling.
    DesignFilling(const ReportPrintJob &job, const ReportStatement &statement, ReportDesign &design)
        : m_job(job), m_statement(statement), m_design(design), m_report(design.report),
          m_fonts(job.fonts), m_placing(m_fonts)
    {
    }

    void applyFonts();
    void placeRows();
    void placeGroup(const ReportField &field);
    void decideOrientation(const ReportPageGeometry &geometry);
    void drawRules();
    void showFilter();
    void bindSpares();

private:
    void tryPlacing(const std::function<void()> &placing);
    bool grouped() const { return m_statement.groupRow >= 0; }

    const ReportPrintJob &m_job;
    const ReportStatement &m_statement;
    ReportDesign &m_design;
    ReportTemplate &m_report;
    ReportFonts m_fonts;
    ReportPlacing m_placing;
    // Totals placed so far. Totals are numbered 1..m_sums, apart from column numbers, because only
    // number columns get one.
    int m_sums = 0;
};

// Only the header and filter fonts take the global charset; the page and group fonts keep the
// job's as given.
void DesignFilling::applyFonts()
{
    m_fonts.header.charset = Module1::gFontCharset;
    m_fonts.filter.charset = Module1::gFontCharset;
    ReportControl &title = m_report.at(QStringLiteral("lblHeaderReport"));
    title.font = m_fonts.header;
    title.caption = m_job.header;
    for (const char *name : {"lblReportFilter", "lblFilter", "LblDate", "lblComment"})
        m_report.at(QLatin1String(name)).font = m_fonts.filter;
    for (const char *name : {"lblPage", "lblPageNom"})
        m_report.at(QLatin1String(name)).font = m_fonts.page;
    if (grouped()) {
        m_report.at(QStringLiteral("lblGroup")).font = m_fonts.group;
        m_report.at(QStringLiteral("txtGroup")).font = m_fonts.group;
    }
    m_report.at(QStringLiteral("lblComment")).caption = m_job.comments;
}

// Runs one placement and keeps its exception text in placingErrors, so one failing column does not
// stop the others.
void DesignFilling::tryPlacing(const std::function<void()> &placing)
{
    try {
        placing();
    } catch (const std::exception &failure) {
        m_design.placingErrors << QString::fromStdString(failure.what());
    }
}

void DesignFilling::placeRows()
{
    const QList<ReportField> &fields = m_job.entry.fields;
    for (int i = 0; i < m_job.rows.size(); ++i) {
        const WizardRow &row = m_job.rows[i];
        // Rows naming field 0 or a field past the list are skipped entirely, even when they are
        // the group row.
        if (row.field <= 0 || row.field >= fields.size())
            continue;
        const ReportField &field = fields[row.field];
        if (row.shown) {
            // n is the next column slot. It is committed below whether or not the placement threw,
            // so a failed column still uses up its number.
            const int n = m_design.columns + 1;
            tryPlacing([&] {
                if (grouped())
                    m_placing.PlaceChildColumn(m_report, n, field.column, field.widthUnits, field.caption, field.type);
                else
                    m_placing.PlaceColumn(m_report, n, field.column, field.widthUnits, field.caption, field.type);
            });
            // Only numbers add up; a ticked sum on text or dates is ignored.
            if (row.sum && field.isNumber()) {
                const int m = m_sums + 1;
                tryPlacing([&] {
                    if (grouped())
                        m_placing.PlaceChildTotals(m_report, n, m, field.column);
                    else
                        m_placing.PlaceTotal(m_report, n, m, field.column);
                });
                m_sums = m;
            }
            m_design.columns = n;
        }
        // The group row binds the group band whether or not it is also shown as a column.
        if (grouped() && i == m_statement.groupRow)
            placeGroup(field);
    }
}

void DesignFilling::placeGroup(const ReportField &field)
{
    ReportControl &value = m_report.at(QStringLiteral("txtGroup"));
    ReportControl &label = m_report.at(QStringLiteral("lblGroup"));
    value.dataField = field.column;
    // Widths scale with font size; with size 10 and caption "Customer" (8 characters), the value
    // is 2500 wide, the label 1200, and the value starts 1300 right of the label's left.
    value.width = std::round(value.font.size * 250);
    label.caption = field.caption + QStringLiteral(": ");
    label.width = std::round(label.font.size * field.caption.size() * 15);
    value.left = label.left + label.width + 100;
}

// Only the last column decides: it fits upright, across, or not at all.
void DesignFilling::decideOrientation(const ReportPageGeometry &geometry)
{
    // With the default geometry, a right edge up to 10520 prints upright and up to 14620 across;
    // anything wider gives TooManyColumns.
    const ReportControl &last = m_report.at(numberedName("Text", m_design.columns));
    const double right = last.left + last.width;
    if (right + 1000 <= geometry.printableWidth) {
        m_design.landscape = false;
        m_design.outcome = ReportDesign::Outcome::Ready;
    } else if (right + 500 <= geometry.printableHeight) {
        m_design.landscape = true;
        m_design.outcome = ReportDesign::Outcome::Ready;
    } else {
        m_design.outcome = ReportDesign::Outcome::TooManyColumns;
    }
}

void DesignFilling::drawRules()
{
    const ReportControl &heading = m_report.at(numberedName("Label", m_design.columns));
    // The rules end 100 past the last heading's right edge.
    const double right = heading.left + heading.width + 100;
    m_report.at(QStringLiteral("Line1")).width = right;
    m_report.at(QStringLiteral("Line2")).width = right;
    ReportControl &footerRule = m_report.at(QStringLiteral("Line4"));
    // Line4 and Line3 start at their own left, so their width is cut by it to end at the same
    // right edge as Line1 and Line2.
    footerRule.width = right - footerRule.left;
    if (grouped()) {
        ReportControl &groupRule = m_report.at(QStringLiteral("Line3"));
        groupRule.width = right - groupRule.left;
    }
}

void DesignFilling::showFilter()
{
    ReportControl &label = m_report.at(QStringLiteral("lblFilter"));
    ReportControl &line = m_report.at(QStringLiteral("lblReportFilter"));
    const bool location = m_job.entry.isLocationReport();
    if (location) {
        label.caption = QStringLiteral("Location:");
        line.caption = m_job.locationText;
        label.visible = line.visible = true;
    }
    if (m_job.printFilter) {
        // With both a location and a printed filter, the line reads the location text, two spaces,
        // then the filter line.
        line.caption = location ? m_job.locationText + QStringLiteral("  ") + m_statement.filterLine
                                : m_statement.filterLine;
        label.visible = line.visible = true;
    }
}

// Boxes and sums no row took stay bound to the spare column, unseen.
void DesignFilling::bindSpares()
{
    const QList<ReportField> &fields = m_job.entry.fields;
    // An out-of-range spare index leaves the spare binding empty.
    const QString spare = m_job.entry.spareField >= 0 && m_job.entry.spareField < fields.size()
                              ? fields[m_job.entry.spareField].column
                              : QString();
    const QString member = grouped() ? QStringLiteral("Child") : QString();
    auto hide = [&](ReportControl &control) {
        control.width = 0;
        control.visible = false;
        control.dataField = spare;
        control.dataMember = member;
    };
    // Slots run up to Text13/Label13 and Total12/SubTotal12; every slot past the used count is
    // hidden.
    for (int k = m_design.columns + 1; k <= 13; ++k) {
        hide(m_report.at(numberedName("Text", k)));
        m_report.at(numberedName("Label", k)).visible = false;
    }
    for (int k = m_sums + 1; k <= 12; ++k) {
        hide(m_report.at(numberedName("Total", k)));
        if (grouped())
            hide(m_report.at(numberedName("SubTotal", k)));
    }
}

}  // namespace reportdesigner_detail

QSizeF ReportDesign::pageSize(const ReportPageGeometry &geometry) const
{
    return landscape ? QSizeF(geometry.paperHeight, geometry.paperWidth)
                     : QSizeF(geometry.paperWidth, geometry.paperHeight);
}

ReportDesign ReportDesigner::design(const ReportPrintJob &job, const ReportStatement &statement,
                                    const ReportPageGeometry &geometry)
{
    ReportDesign design;
    // A group row of -1 means no grouping and selects rptCommon2.
    design.report = statement.groupRow >= 0 ? ReportTemplate::rptCommon() : ReportTemplate::rptCommon2();
    reportdesigner_detail::DesignFilling filling(job, statement, design);
    filling.applyFonts();
    filling.placeRows();
    // Returns before decideOrientation and drawRules, which read the control of the last placed
    // column.
    if (design.columns == 0) {
        design.outcome = ReportDesign::Outcome::NoColumns;
        return design;
    }
    filling.decideOrientation(geometry);
    // TooManyColumns leaves the design without rules, filter line or spare bindings.
    if (design.outcome != ReportDesign::Outcome::Ready)
        return design;
    filling.drawRules();
    filling.showFilter();
    filling.bindSpares();
    return design;
}

}  // namespace tiz::reports
