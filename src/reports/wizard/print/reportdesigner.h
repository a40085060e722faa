#pragma once

#include "reports/wizard/print/reporttemplate.h"

#include <QSizeF>
#include <QStringList>

namespace tiz::reports {

struct ReportPrintJob;
struct ReportStatement;

// The paper a wizard report is laid out on and the printable area the
// printer leaves on it, in twips, upright.
struct ReportPageGeometry
{
    double paperWidth = 12240;  // Letter
    double paperHeight = 15840;
    double printableWidth = 11520;  // a quarter inch kept clear on every side
    double printableHeight = 15120;
    double margin = 720;  // between the paper's edge and the report
};

// A report design filled for one print: columns, headings, sums, group band,
// rules, filter line and fonts, and the orientation it prints in.
struct ReportDesign
{
    enum class Outcome { Ready, NoColumns, TooManyColumns };

    Outcome outcome = Outcome::NoColumns;
    ReportTemplate report;
    bool landscape = false;
    int columns = 0;
    // Placements that failed, each with its reason; the others went on.
    QStringList placingErrors;

    // The paper in the report's orientation.
    QSizeF pageSize(const ReportPageGeometry &geometry) const;
};

// Fills `rptCommon2` (no grouping) or `rptCommon` (grouped) from the
// wizard's rows and decides the orientation.
class ReportDesigner
{
public:
    static ReportDesign design(const ReportPrintJob &job, const ReportStatement &statement,
                               const ReportPageGeometry &geometry);
};

}  // namespace tiz::reports
