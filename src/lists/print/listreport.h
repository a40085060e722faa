#pragma once

#include <QList>
#include <QString>

namespace tiz::db {
class Recordset;
}

namespace tiz::print {
class PageDisplayList;
class TextMeasurer;
} // namespace tiz::print

namespace tiz::lists {

// One column of a printed list: a field of the rows, its heading, its width
// in twips, and how its values are written.
struct ReportColumn
{
    QString field;
    QString caption;
    double width = 1500;
    bool right = false;
    QString numberFormat; // "###,##0.00"; empty: the value's own text
    bool summed = false; // summed per group and over the report
};

// A list printed as a report: the report header (the title), a page header
// on every page (the column headings and "Page n of m"), one detail line per
// row, a sum line after each group when the rows are grouped, and the report
// footer with the sums over every row. Sizes in twips.
struct ListReport
{
    QString title;
    QList<ReportColumn> columns;
    QString groupField; // empty: no groups
    QString totalCaption = QStringLiteral("Total");
    QString fontName = QStringLiteral("Arial");
    double fontSize = 9;
    double pageWidth = 12240; // Letter
    double pageHeight = 15840;
    double margin = 720;

    // Lays out every row of `rows` (in their order; the cursor does not
    // move) on pages 1 .. n of `list`. Returns the number of pages.
    int layout(const db::Recordset &rows, const print::TextMeasurer &measurer,
        print::PageDisplayList &list) const;
};

} // namespace tiz::lists
