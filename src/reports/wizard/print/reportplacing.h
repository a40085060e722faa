#pragma once

#include "reports/wizard/reportcatalogue.h"

#include <QString>

namespace tiz::print {
struct PrintFont;
}

namespace tiz::reports {

class ReportTemplate;
struct ReportFonts;

// The wizard's four placing operations on a report design: column n (data
// box `Text`n and heading `Label`n) and sum m under column n. The Child forms
// bind to the detail rows of a grouped report.
class ReportPlacing
{
public:
    explicit ReportPlacing(const ReportFonts &fonts) : m_fonts(fonts) {}

    void PlaceColumn(ReportTemplate &report, int n, const QString &column, int widthUnits,
                     const QString &caption, ReportFieldType type) const;
    void PlaceChildColumn(ReportTemplate &report, int n, const QString &column, int widthUnits,
                          const QString &caption, ReportFieldType type) const;
    void PlaceTotal(ReportTemplate &report, int n, int m, const QString &column) const;
    void PlaceChildTotals(ReportTemplate &report, int n, int m, const QString &column) const;

    // The number format of a column: prices and unit costs (a cost that is
    // not a value) in the price format, other money in the amount format.
    static QString columnFormat(const QString &column, ReportFieldType type);

private:
    const ReportFonts &m_fonts;
};

}  // namespace tiz::reports
