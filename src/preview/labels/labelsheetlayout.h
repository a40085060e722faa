#pragma once

#include "templates/labels/labelsheetspec.h"

namespace tiz::print {
class PageDisplayList;
class TextMeasurer;
}  // namespace tiz::print

namespace tiz::preview {

// Where a window puts the sheet on the page, in twips: the first row's top,
// the first column's left, the margin kept at the bottom and the page height.
struct LabelSheetGeometry
{
    double top = 700;
    double left = 700;
    double bottomMargin = 700;
    double pageHeight = 15840;
};

// Lays out one page of a label sheet into a page display list. The page
// count and the labels of page k follow by arithmetic, so any page is built
// directly without the pages before it.
class LabelSheetLayout
{
public:
    LabelSheetLayout(const templates::LabelSheetSpec &sheet, const LabelSheetGeometry &geometry,
                     const print::TextMeasurer &measurer);

    int labelCount() const { return m_labels; }
    int columns() const { return m_columns; }
    // Rows of labels in all; an odd count in two columns ends on a row of one.
    int rows() const;
    // Rows whose lower edge and margin lie above the bottom margin; 0 when
    // the label is taller than the page.
    int rowsPerPage() const;
    // 0 when no row fits (or there is no label).
    int pageCount() const;

    // Adds the labels of page `page` (from 1) to `list`, as page `page`.
    void layoutPage(int page, print::PageDisplayList &list) const;

    // The label's margin in whole twips.
    double margin() const { return m_margin; }

private:
    void layoutLabel(double x, double y, int page, print::PageDisplayList &list) const;
    int layoutDescription(double left, double top, int page, print::PageDisplayList &list) const;
    void layoutCode(double barLeft, double barTop, int page, print::PageDisplayList &list) const;

    const templates::LabelSheetSpec &m_sheet;
    LabelSheetGeometry m_geometry;
    const print::TextMeasurer &m_measurer;
    double m_margin = 0;
    int m_labels = 0;
    int m_columns = 1;
};

}  // namespace tiz::preview
